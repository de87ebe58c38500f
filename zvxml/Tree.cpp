// Element tree operations over the object model's IXMLElement and IXMLElementCollection.
#include "zvxml/Tree.h"

#include "zvxml/ComText.h"

#include "kit/text/Utf.h"

namespace zvxml {
namespace {

// A handle for what the object model answered: its failure, S_FALSE for no node, or the node's handle.
template <typename Interface>
HRESULT Handle(HRESULT hr, ZvXmlDocument& document, const NodeKey& key, ComPtr<Interface> object,
               ZvXmlNode*& out) {
  // A failure passes through unchanged, and the out value is left alone.
  if (FAILED(hr)) return hr;
  if (!object) {
    out = nullptr;
    // No node is a success with a null handle.
    return S_FALSE;
  }
  out = document.Intern(key, std::move(object));
  return S_OK;
}

bool IsElement(const ZvXmlNode& node) { return node.key.kind == NodeKind::Element; }
bool IsCollection(const ZvXmlNode& node) { return node.key.kind == NodeKind::Collection; }

// The text is read through a member pointer, so tag name and text share one path. A collection
// handle gives E_NOINTERFACE, and text is assigned only on success.
HRESULT ElementText(ZvXmlNode& node, HRESULT (STDMETHODCALLTYPE IXMLElement::*read)(BSTR*), std::string& text) {
  if (!IsElement(node)) return E_NOINTERFACE;
  Bstr value;
  const HRESULT hr = (node.element.Get()->*read)(value.put());
  if (FAILED(hr)) return hr;
  text = Utf8FromBstr(value.get());
  return S_OK;
}

}  // namespace

HRESULT RootElement(ZvXmlDocument& document, ZvXmlNode*& root) {
  ComPtr<IXMLElement> element;
  // The root always gets RootKey, which has an empty path.
  const HRESULT hr = document.object->get_root(&element);
  return Handle(hr, document, RootKey(), std::move(element), root);
}

HRESULT Children(ZvXmlNode& element, ZvXmlNode*& children) {
  if (!IsElement(element)) return E_NOINTERFACE;
  ComPtr<IXMLElementCollection> collection;
  const HRESULT hr = element.element->get_children(&collection);
  // The collection's key reuses the element's path with kind Collection.
  return Handle(hr, element.document, ChildrenKey(element.key), std::move(collection), children);
}

HRESULT Parent(ZvXmlNode& element, ZvXmlNode*& parent) {
  if (!IsElement(element)) return E_NOINTERFACE;
  ComPtr<IXMLElement> above;
  const HRESULT hr = element.element->get_parent(&above);
  // ParentKey drops the last index, so the parent of {0,2} is {0}. The root's parent is {-1}, the
  // document node.
  return Handle(hr, element.document, ParentKey(element.key), std::move(above), parent);
}

HRESULT CollectionItem(ZvXmlNode& collection, long index, ZvXmlNode*& item) {
  // Negative indexes are rejected before the object model is asked.
  if (!IsCollection(collection) || index < 0) return E_NOINTERFACE;
  VARIANT position;
  VariantInit(&position);
  // The index is passed as a VT_I4 variant. The second variant stays VT_EMPTY.
  position.vt = VT_I4;
  position.lVal = index;
  VARIANT unused;
  VariantInit(&unused);
  ComPtr<IDispatch> found;
  // The HRESULT of item is not used. Success is judged only by whether a result came back and
  // answers IID_IXMLElement; every other case gives E_NOINTERFACE.
  collection.collection->item(position, unused, &found);
  ComPtr<IXMLElement> element;
  // Asked for by IID: <msxml.h> gives these interfaces no __uuidof.
  if (!found || FAILED(found->QueryInterface(IID_IXMLElement, reinterpret_cast<void**>(element.GetAddressOf()))) ||
      !element) {
    return E_NOINTERFACE;
  }
  NodeKey key = ItemKey(collection.key, index);
  long type = -1;
  // Among the document node's children, the element is given RootKey. So root, then Parent to
  // {-1}, then Children, then item 0 gives back the RootElement handle. If get_type fails, the
  // item keeps its ItemKey.
  if (IsDocumentChildren(collection.key) && SUCCEEDED(element->get_type(&type)) &&
      type == XMLELEMTYPE_ELEMENT) {
    key = RootKey();
  }
  item = collection.document.Intern(key, std::move(element));
  return S_OK;
}

HRESULT NodeType(ZvXmlNode& node, int& type) {
  if (!IsElement(node)) return E_NOINTERFACE;
  long kind = 0;
  const HRESULT hr = node.element->get_type(&kind);
  if (FAILED(hr)) return hr;
  // Any element type not listed maps to DOMNodeOther.
  switch (kind) {
    case XMLELEMTYPE_ELEMENT: type = DOMNodeElement; break;
    case XMLELEMTYPE_TEXT: type = DOMNodeText; break;
    case XMLELEMTYPE_COMMENT: type = DOMNodeComment; break;
    default: type = DOMNodeOther; break;
  }
  return S_OK;
}

HRESULT TagName(ZvXmlNode& element, std::string& name) {
  return ElementText(element, &IXMLElement::get_tagName, name);
}

HRESULT Text(ZvXmlNode& node, std::string& text) { return ElementText(node, &IXMLElement::get_text, text); }

HRESULT AttributeValue(ZvXmlNode& element, std::string_view name, std::string& value) {
  if (!IsElement(element)) return E_NOINTERFACE;
  // Widening the name and allocating the BSTR may throw. The export's guard turns that into
  // E_FAIL.
  const Bstr wideName(kit::Widen(name));
  Variant attribute;
  HRESULT hr = element.element->getAttribute(wideName.get(), attribute.put());
  if (FAILED(hr)) return hr;
  // An absent attribute comes back as S_FALSE with an empty variant.
  if (attribute.get().vt == VT_EMPTY || attribute.get().vt == VT_NULL) return E_FAIL;
  if (attribute.get().vt != VT_BSTR) {
    // Any other variant type is converted to text in place, so numbers and similar values still
    // come back as text.
    hr = VariantChangeType(&attribute.get(), &attribute.get(), 0, VT_BSTR);
    if (FAILED(hr)) return hr;
  }
  value = Utf8FromBstr(attribute.get().bstrVal);
  return S_OK;
}

HRESULT CollectionLength(ZvXmlNode& collection, long& length) {
  if (!IsCollection(collection)) return E_NOINTERFACE;
  long count = 0;
  const HRESULT hr = collection.collection->get_length(&count);
  if (FAILED(hr)) return hr;
  length = count;
  return S_OK;
}

HRESULT EnumCollection(ZvXmlNode& collection, DOMEnumCollectionProc proc, void* userData) {
  long count = 0;
  // The length is read once. Items are then fetched by index, so each item gets the same handle a
  // direct lookup would give.
  HRESULT hr = CollectionLength(collection, count);
  if (FAILED(hr)) return hr;
  for (long i = 0; i < count; ++i) {
    ZvXmlNode* item = nullptr;
    hr = CollectionItem(collection, i, item);
    // A failing item lookup or a failing callback ends the walk with that error.
    if (FAILED(hr)) return hr;
    hr = proc(item, userData);
    if (FAILED(hr)) return hr;
    // A callback result of S_FALSE stops early, and the walk still returns S_OK.
    if (hr == S_FALSE) break;
  }
  return S_OK;
}

}  // namespace zvxml
