// The request builder: a tree of elements written out as an XMI request document.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CXmiElement {
 public:
  // A NULL name or text counts as empty. Texts must be UTF-8 (E_INVALIDARG otherwise), so that the
  // document is.
  explicit CXmiElement(const char* name, const char* text = nullptr);

  void SetAttribute(const std::string& name, const std::string& value);
  // A new empty child, for nesting.
  CXmiElement& AddElement(const char* name);
  // A child holding a value: text as given (NULL: empty), integers in decimal, a Boolean as "1" or
  // "0", a 64-bit identifier as unsigned decimal.
  CXmiElement& AddText(const char* name, const char* text);
  CXmiElement& AddText(const char* name, const std::string& text) { return AddText(name, text.c_str()); }
  CXmiElement& AddNumber(const char* name, long long value);
  CXmiElement& AddFlag(const char* name, bool value) { return AddText(name, value ? "1" : "0"); }
  CXmiElement& AddId(const char* name, ULONGLONG id);

  // The XML declaration and this element, every line ending in CR LF.
  std::string ToDocument() const;

 private:
  void Write(std::string& out) const;

  std::string name_;
  std::string text_;
  std::map<std::string, std::string> attributes_;  // written in byte order of the names
  std::vector<std::unique_ptr<CXmiElement>> children_;
};
