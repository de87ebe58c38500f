// The reply reader: a parsed reply read into nodes with maps of named children and leaf values, and
// the check that the reply answers the request.
#pragma once

#include "zvxml/zvxml.h"

#include <map>
#include <memory>
#include <utility>
#include <string>
#include <vector>

// An XML document of the XML document module, deleted with it.
class XmlDocument {
 public:
  XmlDocument() = default;
  explicit XmlDocument(XMLDocumentHandle handle) : handle_(handle) {}
  XmlDocument(XmlDocument&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  XmlDocument& operator=(XmlDocument&& other) noexcept {
    std::swap(handle_, other.handle_);
    return *this;
  }
  XmlDocument(const XmlDocument&) = delete;
  XmlDocument& operator=(const XmlDocument&) = delete;
  ~XmlDocument() { DeleteXMLDocumentHandle(handle_); }
  XMLDocumentHandle get() const { return handle_; }

 private:
  XMLDocumentHandle handle_ = nullptr;
};

// Tags are looked up without regard to (ASCII) case; entries with equal tags keep document order.
struct TagLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

class CXmiNode {
 public:
  // Reads the node and, for an element, its whole subtree.
  void Read(DOMHandle node);

  const std::string& Tag() const { return tag_; }
  const std::string& Text() const { return text_; }

  // The value of an attribute of this element; ZVC_E_BADREPLY when it has none of that name.
  std::string GetAttribute(const char* name) const;
  // The first child element with that tag (one that has elements of its own); ZVC_E_BADREPLY if none.
  const CXmiNode& GetChild(const char* tag) const;
  // The text of the first leaf (a child element without elements) with that tag; ZVC_E_BADREPLY if none.
  const std::string& GetLeaf(const char* tag) const;
  std::vector<std::string> GetLeaves(const char* tag) const;
  bool HasLeaf(const char* tag) const;
  size_t CountChildren(const char* tag) const;

  // The elements named itemTag inside this node's element setTag, in document order. A set without
  // any elements is empty; a missing set is ZVC_E_BADREPLY.
  std::vector<const CXmiNode*> Items(const char* setTag, const char* itemTag) const;

 private:
  DOMHandle handle_ = nullptr;
  std::string tag_;
  std::string text_;
  std::multimap<std::string, std::unique_ptr<CXmiNode>, TagLess> children_;
  std::multimap<std::string, std::string, TagLess> leaves_;
};

class CXmiResponse {
 public:
  explicit CXmiResponse(XmlDocument document) : document_(std::move(document)) {}

  // Reads the document from its root element.
  void Parse();
  // ZVC_E_BADREPLY unless the root is rootName + "_response" (any case) with exactly this action and
  // the version "3.0".
  void CheckRoot(const char* rootName, const char* action) const;
  const CXmiNode& Root() const { return root_; }

  // The code of a node's leaf "status"; ZVC_E_BADREPLY when missing or unknown (returned, not raised).
  static HRESULT GetStatus(const CXmiNode& node);

 private:
  XmlDocument document_;
  CXmiNode root_;
};

// Matches per-item statuses of a reply to the caller's own entries by a key leaf.
class CXmiItemMatcher {
 public:
  CXmiItemMatcher(const CXmiNode& owner, const char* setTag, const char* itemTag, const char* keyTag);

  // Gives status the status of the last item whose key equals key; leaves it alone when none does.
  void Match(const std::string& key, DWORD& status) const;

 private:
  std::vector<const CXmiNode*> items_;
  const char* keyTag_;
};

// Number readings of reply values: a signed 64-bit decimal (stored as the identifier's bits) and a
// 32-bit decimal that gives 0 for text that is not a number.
ULONGLONG ReadId(const std::string& text);
DWORD ReadNumber(const std::string& text);
