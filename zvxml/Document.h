// A loaded document and the handles made for its nodes.
#pragma once

#include "zvxml/ComApartment.h"
#include "zvxml/NodeKey.h"
#include "zvxml/ObjectModel.h"
#include "zvxml/zvxml.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// One element or element collection; holds the one reference on the interface it was made with.
struct ZvXmlNode {
  ZvXmlDocument& document;
  zvxml::NodeKey key;
  zvxml::ComPtr<IXMLElement> element;                // set for NodeKind::Element
  zvxml::ComPtr<IXMLElementCollection> collection;   // set for NodeKind::Collection
};

struct ZvXmlDocument {
  // Members die in reverse order: the node handles first, then the document object, then COM.
  zvxml::ComApartment apartment;
  zvxml::ComPtr<IXMLDocument> object;
  // The texts that the last GetXMLDocumentInfo handed out.
  std::optional<std::string> version, url, doctype;
  // Only grows: a node keeps its handle until the document is deleted.
  std::map<zvxml::NodeKey, std::unique_ptr<ZvXmlNode>> nodes;

  // The handle for the node at key. A node met for the first time gets a new handle that keeps the
  // interface; for a known node the interface is dropped and the existing handle is returned.
  ZvXmlNode* Intern(const zvxml::NodeKey& key, zvxml::ComPtr<IXMLElement> element);
  ZvXmlNode* Intern(const zvxml::NodeKey& key, zvxml::ComPtr<IXMLElementCollection> collection);
};

namespace zvxml {

// Parses XML text held in memory.
HRESULT ParseText(std::string_view text, std::unique_ptr<ZvXmlDocument>& document);
// Parses what a URL or a file path gives, read through a blocking stream.
HRESULT ParseUrl(std::string_view url, std::unique_ptr<ZvXmlDocument>& document);

// Reads version, URL and doctype into the document and points the record at them.
HRESULT ReadDocumentInfo(ZvXmlDocument& document, XMLDocumentInfo& info);

}  // namespace zvxml
