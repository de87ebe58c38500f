// Test helpers over the module's C interface: an owned document, texts read the way callers must
// (length first, then a copy into a buffer of that size), and a whole-tree reader.
#pragma once

#include "zvxml/zvxml.h"

#include <cstdint>
#include <string>
#include <vector>

namespace zvxml_test {

// Out values that an export must leave alone are preset to this and checked afterwards.
inline DOMHandle UntouchedNode() { return reinterpret_cast<DOMHandle>(uintptr_t{0x5A5A5A50}); }
inline XMLDocumentHandle UntouchedDocument() { return reinterpret_cast<XMLDocumentHandle>(uintptr_t{0x5A5A5A50}); }

class Document {
 public:
  Document() = default;
  explicit Document(XMLDocumentHandle h) : h_(h) {}
  ~Document() { DeleteXMLDocumentHandle(h_); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  Document(Document&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }

  XMLDocumentHandle get() const { return h_; }
  XMLDocumentHandle* put() { return &h_; }

 private:
  XMLDocumentHandle h_ = nullptr;
};

// Parses text held in memory; a failed parse is a test failure and gives an empty Document.
Document Parse(const std::string& text);
DOMHandle Root(const Document& document);
// The element's children collection, or null when it has none.
DOMHandle Children(DOMHandle element);
DOMHandle Item(DOMHandle collection, long index);
int NodeType(DOMHandle node);

// A text read through its length export and its copy export. The copy is checked to fill exactly
// length + 1 bytes (a terminator at the reported length, the byte after it untouched).
std::string TagName(DOMHandle element);
std::string Text(DOMHandle node);
std::string Attribute(DOMHandle element, const std::string& name);

// A node and everything below it, read through the interface as a caller walks a reply: items come
// from DOM_EnumCollection.
struct Node {
  int type = -1;
  std::string tag;
  std::string text;
  std::vector<Node> children;

  // The first child element with this tag, compared without regard to ASCII case (the object model
  // may report tags in upper case); null when there is none.
  const Node* Find(const std::string& tag) const;
  // The text of the first child element with this tag; empty when there is none.
  std::string Leaf(const std::string& tag) const;
};
Node ReadTree(DOMHandle node);

// A file in the temporary folder with the given bytes, deleted with the object.
class TempFile {
 public:
  TempFile(const std::string& name, const std::string& bytes);
  ~TempFile();
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace zvxml_test
