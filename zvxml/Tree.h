// Reading the element tree of a document through node handles. Each operation gives its result only
// on success; a handle of the wrong kind (a collection where an element is needed or the reverse)
// gives E_NOINTERFACE.
#pragma once

#include "zvxml/Document.h"

#include <string>
#include <string_view>

namespace zvxml {

// The handle-giving operations answer S_FALSE and a null handle when the object model has no such
// node (an element without children, the node above the topmost one).
HRESULT RootElement(ZvXmlDocument& document, ZvXmlNode*& root);
HRESULT Children(ZvXmlNode& element, ZvXmlNode*& children);
HRESULT Parent(ZvXmlNode& element, ZvXmlNode*& parent);
// E_NOINTERFACE when the collection has no element at the index.
HRESULT CollectionItem(ZvXmlNode& collection, long index, ZvXmlNode*& item);

HRESULT NodeType(ZvXmlNode& node, int& type);
HRESULT TagName(ZvXmlNode& element, std::string& name);
HRESULT Text(ZvXmlNode& node, std::string& text);
// E_FAIL when the element has no attribute of that name.
HRESULT AttributeValue(ZvXmlNode& element, std::string_view name, std::string& value);
HRESULT CollectionLength(ZvXmlNode& collection, long& length);
HRESULT EnumCollection(ZvXmlNode& collection, DOMEnumCollectionProc proc, void* userData);

}  // namespace zvxml
