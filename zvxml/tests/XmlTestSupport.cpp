// Reading documents through the module's exports, checking the length/copy contract on every text.
#include "XmlTestSupport.h"

#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstring>

namespace zvxml_test {
namespace {

// Fill byte for the copy buffer; a copy that writes past length + 1 bytes overwrites it.
constexpr char kGuard = '\x7E';

// Reads a text through a length export and its copy export, as the callers do.
template <typename Length, typename Copy>
std::string ReadText(Length&& length, Copy&& copy) {
  // Starts at -1, so a length export that reports S_OK without setting it gives an empty result.
  int size = -1;
  HRESULT hr = length(&size);
  EXPECT_EQ(hr, S_OK);
  if (hr != S_OK || size < 0) return {};
  // Two bytes beyond the length: one for the terminator and one guard that must stay untouched.
  // For size 3 the buffer holds 5 bytes, and indices 3 and 4 are checked.
  std::vector<char> buffer(static_cast<size_t>(size) + 2, kGuard);
  hr = copy(buffer.data());
  EXPECT_EQ(hr, S_OK);
  EXPECT_EQ(buffer[size], '\0') << "no terminator at the reported length " << size;
  EXPECT_EQ(buffer[size + 1], kGuard) << "the copy ran past length + 1 bytes";
  // Catches a zero byte written before the reported length, which the two checks above would miss.
  EXPECT_EQ(std::strlen(buffer.data()), static_cast<size_t>(size));
  return std::string(buffer.data(), static_cast<size_t>(size));
}

bool SameIgnoringAsciiCase(const std::string& a, const std::string& b) {
  // The four-iterator form returns false when the lengths differ. Taking unsigned char keeps UTF-8
  // bytes above 0x7F from reaching tolower as negative values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

HRESULT __stdcall CollectChild(DOMHandle item, void* userData) {
  // userData is the element Node that ReadTree is filling, so each call recurses one level deeper.
  // Returning S_OK lets DOM_EnumCollection go on to the next item.
  static_cast<Node*>(userData)->children.push_back(ReadTree(item));
  return S_OK;
}

}  // namespace

Document Parse(const std::string& text) {
  Document document;
  EXPECT_EQ(ParseXMLDocumentStream(text.c_str(), document.put()), S_OK) << text;
  return document;
}

DOMHandle Root(const Document& document) {
  DOMHandle root = nullptr;
  EXPECT_EQ(DOM_GetRootElement(document.get(), &root), S_OK);
  return root;
}

DOMHandle Children(DOMHandle element) {
  // Preset to a sentinel, so an S_FALSE that leaves the out value untouched instead of setting it
  // to null fails the check below.
  DOMHandle children = UntouchedNode();
  const HRESULT hr = DOM_GetChildren(element, &children);
  EXPECT_TRUE(hr == S_OK || hr == S_FALSE) << std::hex << hr;
  EXPECT_EQ(hr == S_FALSE, children == nullptr);
  // Errors as well as S_FALSE give null, so ReadTree skips enumeration in both cases.
  return hr == S_OK ? children : nullptr;
}

DOMHandle Item(DOMHandle collection, long index) {
  DOMHandle item = nullptr;
  EXPECT_EQ(DOM_GetCollectionItem(collection, index, &item), S_OK) << "item " << index;
  return item;
}

int NodeType(DOMHandle node) {
  int type = -1;
  EXPECT_EQ(DOM_GetNodeType(node, &type), S_OK);
  return type;
}

std::string TagName(DOMHandle element) {
  return ReadText([&](int* n) { return DOM_GetTagNameLength(element, n); },
                  [&](char* b) { return DOM_GetTagName(element, b); });
}

std::string Text(DOMHandle node) {
  return ReadText([&](int* n) { return DOM_GetTextLength(node, n); },
                  [&](char* b) { return DOM_GetText(node, b); });
}

std::string Attribute(DOMHandle element, const std::string& name) {
  return ReadText([&](int* n) { return DOM_GetAttributeLength(element, name.c_str(), n); },
                  [&](char* b) { return DOM_GetAttribute(element, name.c_str(), b); });
}

const Node* Node::Find(const std::string& wanted) const {
  for (const Node& child : children) {
    if (child.type == DOMNodeElement && SameIgnoringAsciiCase(child.tag, wanted)) return &child;
  }
  return nullptr;
}

std::string Node::Leaf(const std::string& wanted) const {
  const Node* leaf = Find(wanted);
  return leaf ? leaf->text : std::string();
}

Node ReadTree(DOMHandle handle) {
  Node node;
  node.type = NodeType(handle);
  node.text = Text(handle);
  if (node.type != DOMNodeElement) return node;
  node.tag = TagName(handle);
  if (DOMHandle children = Children(handle)) {
    EXPECT_EQ(DOM_EnumCollection(children, CollectChild, &node), S_OK);
  }
  return node;
}

TempFile::TempFile(const std::string& name, const std::string& bytes) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  // The process id keeps concurrent test processes from sharing a file. GetTempPathW's result ends
  // in a backslash, so the parts join directly.
  path_ = kit::Narrow(folder) + std::to_string(GetCurrentProcessId()) + "-" + name;
  HANDLE file = CreateFileW(kit::Widen(path_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(file, INVALID_HANDLE_VALUE) << path_;
  DWORD written = 0;
  WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
  CloseHandle(file);
  // If CreateFileW failed, WriteFile fails too and written stays 0, so non-empty content also
  // fails here.
  EXPECT_EQ(written, bytes.size());
}

TempFile::~TempFile() { DeleteFileW(kit::Widen(path_).c_str()); }

}  // namespace zvxml_test
