// The module's C interface: argument checks, out values and the exception firewall over the tree
// operations. No exception leaves an export; one that reaches here becomes E_FAIL.
#include "zvxml/zvxml.h"

#include "zvxml/Document.h"
#include "zvxml/Tree.h"

#include <climits>
#include <cstddef>
#include <cstring>
#include <string>

#if defined(_WIN32) && !defined(_WIN64)
// The record callers fill in: u32 cbSize, then the version, URL and doctype pointers.
static_assert(sizeof(XMLDocumentInfo) == 16);
// These layout checks apply to 32-bit Windows builds only.
static_assert(offsetof(XMLDocumentInfo, version) == 4 && offsetof(XMLDocumentInfo, URL) == 8 &&
              offsetof(XMLDocumentInfo, doctype) == 12);
#endif

namespace {

// Catches everything, including std::bad_alloc, so that no exception crosses the C boundary.
template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return E_FAIL;
  }
}

HRESULT Parse(const char* source, XMLDocumentHandle* document,
              HRESULT (*parse)(std::string_view, std::unique_ptr<ZvXmlDocument>&)) {
  // The argument checks run outside the guard. A null or empty source string is rejected before
  // anything is created.
  if (!source || !*source || !document) return E_INVALIDARG;
  return Guarded([&] {
    std::unique_ptr<ZvXmlDocument> made;
    const HRESULT hr = parse(source, made);
    if (FAILED(hr)) return hr;
    *document = made.release();
    return S_OK;
  });
}

// A node-giving operation: the out value changes only on success.
template <typename Operation>
HRESULT GiveNode(DOMHandle* out, Operation&& operation) {
  return Guarded([&] {
    ZvXmlNode* node = nullptr;
    const HRESULT hr = operation(node);
    // S_FALSE also counts as success. Handle sets node to null in that case, so the out value
    // becomes null.
    if (SUCCEEDED(hr)) *out = node;
    return hr;
  });
}

// The length and copy exports of one text share the operation that reads it, and with it the one
// UTF-8 conversion, so the copy always fits the buffer sized by the length.
template <typename Read, typename Use>
HRESULT WithText(Read&& read, Use&& use) {
  return Guarded([&] {
    std::string text;
    const HRESULT hr = read(text);
    // use runs only when the read succeeded, and sees exactly the text it produced.
    return FAILED(hr) ? hr : use(text);
  });
}

template <typename Read>
HRESULT TextLength(int* length, Read&& read) {
  return WithText(read, [&](const std::string& text) {
    // A text longer than INT_MAX fails with an overflow error and leaves *length unchanged.
    if (text.size() > INT_MAX) return HRESULT_FROM_WIN32(ERROR_ARITHMETIC_OVERFLOW);
    *length = static_cast<int>(text.size());
    return S_OK;
  });
}

template <typename Read>
HRESULT TextCopy(char* buffer, Read&& read) {
  return WithText(read, [&](const std::string& text) {
    // Copies the terminator as well. The buffer size is not passed in, so it must come from the
    // matching length export.
    std::memcpy(buffer, text.c_str(), text.size() + 1);
    return S_OK;
  });
}

}  // namespace

extern "C" {

// Text in memory goes to ParseText. File and URL sources both go through ParseUrl.
HRESULT __stdcall ParseXMLDocumentStream(const char* xmlText, XMLDocumentHandle* document) {
  return Parse(xmlText, document, zvxml::ParseText);
}

HRESULT __stdcall ParseXMLDocumentFile(const char* path, XMLDocumentHandle* document) {
  return Parse(path, document, zvxml::ParseUrl);
}

HRESULT __stdcall ParseXMLDocumentURL(const char* url, XMLDocumentHandle* document) {
  return Parse(url, document, zvxml::ParseUrl);
}

void __stdcall DeleteXMLDocumentHandle(XMLDocumentHandle document) {
  // Deleting null does nothing.
  delete document;  // releases interfaces and COM; nothing in it throws
}

HRESULT __stdcall GetXMLDocumentInfo(XMLDocumentHandle document, XMLDocumentInfo* info) {
  // cbSize must equal this build's record size exactly; both smaller and larger records are
  // rejected.
  if (!document || !info || info->cbSize != sizeof(XMLDocumentInfo)) return E_INVALIDARG;
  return Guarded([&] { return zvxml::ReadDocumentInfo(*document, *info); });
}

HRESULT __stdcall DOM_GetRootElement(XMLDocumentHandle document, DOMHandle* root) {
  if (!document || !root) return E_INVALIDARG;
  *root = nullptr;  // also the answer on failure
  return GiveNode(root, [&](ZvXmlNode*& node) { return zvxml::RootElement(*document, node); });
}

HRESULT __stdcall DOM_GetChildren(DOMHandle element, DOMHandle* children) {
  if (!element || !children) return E_INVALIDARG;
  return GiveNode(children, [&](ZvXmlNode*& node) { return zvxml::Children(*element, node); });
}

HRESULT __stdcall DOM_GetParent(DOMHandle element, DOMHandle* parent) {
  if (!element || !parent) return E_INVALIDARG;
  return GiveNode(parent, [&](ZvXmlNode*& node) { return zvxml::Parent(*element, node); });
}

HRESULT __stdcall DOM_GetNodeType(DOMHandle node, int* type) {
  if (!node || !type) return E_INVALIDARG;
  return Guarded([&] { return zvxml::NodeType(*node, *type); });
}

HRESULT __stdcall DOM_GetTagNameLength(DOMHandle element, int* length) {
  if (!element || !length) return E_INVALIDARG;
  // The length export and the copy export each read and convert the text again. Both rely on the
  // node's text not changing between the two calls.
  return TextLength(length, [&](std::string& text) { return zvxml::TagName(*element, text); });
}

HRESULT __stdcall DOM_GetTagName(DOMHandle element, char* buffer) {
  if (!element || !buffer) return E_INVALIDARG;
  return TextCopy(buffer, [&](std::string& text) { return zvxml::TagName(*element, text); });
}

HRESULT __stdcall DOM_GetTextLength(DOMHandle node, int* length) {
  if (!node || !length) return E_INVALIDARG;
  return TextLength(length, [&](std::string& text) { return zvxml::Text(*node, text); });
}

HRESULT __stdcall DOM_GetText(DOMHandle node, char* buffer) {
  if (!node || !buffer) return E_INVALIDARG;
  return TextCopy(buffer, [&](std::string& text) { return zvxml::Text(*node, text); });
}

HRESULT __stdcall DOM_GetAttributeLength(DOMHandle element, const char* name, int* length) {
  // An empty attribute name is rejected, like a null one.
  if (!element || !name || !*name || !length) return E_INVALIDARG;
  return TextLength(length,
                    [&](std::string& text) { return zvxml::AttributeValue(*element, name, text); });
}

HRESULT __stdcall DOM_GetAttribute(DOMHandle element, const char* name, char* buffer) {
  if (!element || !name || !*name || !buffer) return E_INVALIDARG;
  return TextCopy(buffer,
                  [&](std::string& text) { return zvxml::AttributeValue(*element, name, text); });
}

HRESULT __stdcall DOM_GetCollectionLength(DOMHandle collection, long* length) {
  if (!collection || !length) return E_INVALIDARG;
  return Guarded([&] { return zvxml::CollectionLength(*collection, *length); });
}

HRESULT __stdcall DOM_GetCollectionItem(DOMHandle collection, long index, DOMHandle* item) {
  if (!collection || !item) return E_INVALIDARG;
  // A negative index reaches CollectionItem and fails there with E_NOINTERFACE.
  return GiveNode(item, [&](ZvXmlNode*& node) { return zvxml::CollectionItem(*collection, index, node); });
}

HRESULT __stdcall DOM_EnumCollection(DOMHandle collection, DOMEnumCollectionProc proc, void* userData) {
  if (!collection || !proc) return E_INVALIDARG;
  // The callback runs inside the guard, so an exception thrown by it also becomes E_FAIL.
  return Guarded([&] { return zvxml::EnumCollection(*collection, proc, userData); });
}

}  // extern "C"
