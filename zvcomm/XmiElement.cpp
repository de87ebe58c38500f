// Writing request documents.
#include "zvcomm/XmiElement.h"

#include "zvcomm/CommError.h"

#include "kit/text/Utf.h"

#include <string_view>

namespace {

std::string Checked(const char* text) {
  std::string value = text ? text : "";
  // NULL becomes an empty text and invalid UTF-8 raises E_INVALIDARG. Because of this, every name,
  // text and attribute in the tree is UTF-8.
  if (!kit::IsValidUtf8(value)) ThrowHr(E_INVALIDARG);
  return value;
}

// A text with markup characters goes into CDATA; a "]]>" inside it is split across two sections so
// that it cannot end the section early.
void WriteText(std::string& out, std::string_view text) {
  // A text with none of < > & ' " is written unchanged.
  if (text.find_first_of("<>&'\"") == std::string_view::npos) {
    out += text;
    return;
  }
  out += "<![CDATA[";
  // Each "]]>" is cut after its "]]". For example, "a]]>b" is written as
  // <![CDATA[a]]]]><![CDATA[>b]]>.
  for (size_t end; (end = text.find("]]>")) != std::string_view::npos; text.remove_prefix(end + 2)) {
    out += text.substr(0, end + 2);
    out += "]]><![CDATA[";
  }
  out += text;
  out += "]]>";
}

}  // namespace

CXmiElement::CXmiElement(const char* name, const char* text) : name_(Checked(name)), text_(Checked(text)) {}

void CXmiElement::SetAttribute(const std::string& name, const std::string& value) {
  attributes_[Checked(name.c_str())] = Checked(value.c_str());
}

CXmiElement& CXmiElement::AddElement(const char* name) { return AddText(name, nullptr); }

CXmiElement& CXmiElement::AddText(const char* name, const char* text) {
  children_.push_back(std::make_unique<CXmiElement>(name, text));
  return *children_.back();
}

CXmiElement& CXmiElement::AddNumber(const char* name, long long value) {
  return AddText(name, std::to_string(value));
}

CXmiElement& CXmiElement::AddId(const char* name, ULONGLONG id) { return AddText(name, std::to_string(id)); }

void CXmiElement::Write(std::string& out) const {
  out += '<';
  out += name_;
  // Attributes are written as stored, inside double quotes.
  for (const auto& [name, value] : attributes_) {
    out += ' ';
    out += name;
    out += "=\"";
    out += value;
    out += '"';
  }
  out += '>';
  // An element with children writes each child after four spaces, the same at every depth, and its
  // own text is not written. For example, <a>, then "    <b>1</b>", then </a>, each line ending in
  // CR LF.
  if (!children_.empty()) {
    out += "\r\n";
    for (const auto& child : children_) {
      out += "    ";
      child->Write(out);
    }
  } else {
    WriteText(out, text_);
  }
  out += "</";
  out += name_;
  out += ">\r\n";
}

std::string CXmiElement::ToDocument() const {
  std::string out = "<?xml version=\"1.0\"?>\r\n";
  Write(out);
  return out;
}
