// Loading documents through the object model, the node handle cache and the document info texts.
#include "zvxml/Document.h"

#include "zvxml/ComText.h"

#include "kit/text/Utf.h"

#include <urlmon.h>

#include <algorithm>

using zvxml::ComPtr;
using zvxml::NodeKey;

namespace {

// Looks the key up first. A known node returns its existing handle, and the interfaces passed in
// are released when element and collection go out of scope. Handles are unique_ptrs, so the
// returned pointer stays valid while the map grows.
ZvXmlNode* InternNode(ZvXmlDocument& document, const NodeKey& key, ComPtr<IXMLElement> element,
                      ComPtr<IXMLElementCollection> collection) {
  auto found = document.nodes.find(key);
  if (found != document.nodes.end()) return found->second.get();
  auto node = std::make_unique<ZvXmlNode>(
      ZvXmlNode{document, key, std::move(element), std::move(collection)});
  return document.nodes.emplace(key, std::move(node)).first->second.get();
}

HRESULT CreateDocumentObject(std::unique_ptr<ZvXmlDocument>& document) {
  // The document is made before CoCreateInstance so that its ComApartment member has initialised
  // COM first. On failure the half-made document is left for the caller to drop.
  document = std::make_unique<ZvXmlDocument>();
  return CoCreateInstance(CLSID_XMLDocument, nullptr, CLSCTX_ALL, IID_IXMLDocument,
                          reinterpret_cast<void**>(document->object.GetAddressOf()));
}

HRESULT LoadStream(ZvXmlDocument& document, IStream* stream) {
  ComPtr<IPersistStreamInit> persist;
  HRESULT hr = document.object.As(&persist);
  // Any failure to get IPersistStreamInit is reported as E_NOINTERFACE.
  if (FAILED(hr)) return E_NOINTERFACE;
  return persist->Load(stream);
}

std::optional<std::string> TextOrNone(HRESULT hr, const zvxml::Bstr& text) {
  // A failed getter and a null BSTR both give no text, and ReadDocumentInfo turns that into a null
  // pointer. An exception from the conversion propagates to the caller.
  if (FAILED(hr) || !text.get()) return std::nullopt;
  return zvxml::Utf8FromBstr(text.get());
}

}  // namespace

ZvXmlNode* ZvXmlDocument::Intern(const NodeKey& key, ComPtr<IXMLElement> element) {
  return InternNode(*this, key, std::move(element), nullptr);
}

ZvXmlNode* ZvXmlDocument::Intern(const NodeKey& key, ComPtr<IXMLElementCollection> collection) {
  return InternNode(*this, key, nullptr, std::move(collection));
}

namespace zvxml {

HRESULT ParseText(std::string_view text, std::unique_ptr<ZvXmlDocument>& result) {
  std::unique_ptr<ZvXmlDocument> document;
  HRESULT hr = CreateDocumentObject(document);
  if (FAILED(hr)) return hr;
  // The stream owns a new memory block and frees it when released.
  ComPtr<IStream> stream;
  hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
  if (FAILED(hr)) return hr;
  for (size_t done = 0; done < text.size();) {
    // IStream::Write takes a ULONG count, so the text goes in pieces of at most 1<<30 bytes. A
    // text of 3<<30 bytes takes three writes.
    const ULONG chunk = static_cast<ULONG>(std::min<size_t>(text.size() - done, 1u << 30));
    ULONG written = 0;
    hr = stream->Write(text.data() + done, chunk, &written);
    if (FAILED(hr)) return hr;
    // A short write is treated as a full medium.
    if (written != chunk) return STG_E_MEDIUMFULL;
    done += chunk;
  }
  // The stream stands at its end after writing, so it is rewound for Load. An empty text skips the
  // loop and loads an empty stream.
  hr = stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
  if (FAILED(hr)) return hr;
  hr = LoadStream(*document, stream.Get());
  if (FAILED(hr)) return hr;
  // result changes only on success. On any earlier return, the local document and its COM
  // apartment are destroyed.
  result = std::move(document);
  return S_OK;
}

HRESULT ParseUrl(std::string_view url, std::unique_ptr<ZvXmlDocument>& result) {
  std::unique_ptr<ZvXmlDocument> document;
  HRESULT hr = CreateDocumentObject(document);
  if (FAILED(hr)) return hr;
  ComPtr<IStream> stream;
  // URLOpenBlockingStreamW returns only once data is available, so this call blocks.
  hr = URLOpenBlockingStreamW(nullptr, kit::Widen(url).c_str(), &stream, 0, nullptr);
  if (FAILED(hr)) return hr;
  hr = LoadStream(*document, stream.Get());
  if (FAILED(hr)) return hr;
  result = std::move(document);
  return S_OK;
}

HRESULT ReadDocumentInfo(ZvXmlDocument& document, XMLDocumentInfo& info) {
  Bstr version, url, doctype;
  // A failing getter does not fail the call. That field becomes null, and the function always
  // returns S_OK unless a conversion throws.
  HRESULT hr = document.object->get_version(version.put());
  auto versionText = TextOrNone(hr, version);
  hr = document.object->get_URL(url.put());
  auto urlText = TextOrNone(hr, url);
  hr = document.object->get_doctype(doctype.put());
  auto doctypeText = TextOrNone(hr, doctype);
  // Nothing below throws, so the texts of an earlier call stay intact if a conversion above fails.
  document.version = std::move(versionText);
  document.url = std::move(urlText);
  document.doctype = std::move(doctypeText);
  const auto pointer = [](const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; };
  // The pointers stay valid until the next call for this document or until the document is
  // deleted.
  info.version = pointer(document.version);
  info.URL = pointer(document.url);
  info.doctype = pointer(document.doctype);
  return S_OK;
}

}  // namespace zvxml
