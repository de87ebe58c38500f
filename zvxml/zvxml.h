// zvxml: a read-only tree of elements, texts and comments over the platform's XML object model,
// reached through opaque handles. Every text crossing this interface is zero-terminated UTF-8.
#pragma once

#include <windows.h>

#ifdef __cplusplus
extern "C" {
#endif

// One loaded document; made by a parse export, freed by DeleteXMLDocumentHandle.
typedef struct ZvXmlDocument* XMLDocumentHandle;
// One element or element collection of a document; owned by the document, never freed by callers.
typedef struct ZvXmlNode* DOMHandle;

// Filled by GetXMLDocumentInfo. cbSize must be sizeof(XMLDocumentInfo) (16 in the 32-bit module).
// The texts belong to the document handle and stay valid until its next GetXMLDocumentInfo or its
// deletion; each is NULL when the document does not give that value.
typedef struct XMLDocumentInfo {
  DWORD cbSize;
  const char* version;
  const char* URL;
  const char* doctype;
} XMLDocumentInfo;

// The node types DOM_GetNodeType reports. The enum stays unnamed: <windows.h> already brings a
// DOMNodeType of its own (msxml.h) with other values.
enum {
  DOMNodeElement = 0,
  DOMNodeText = 1,
  DOMNodeComment = 2,
  DOMNodeOther = 3  // document, DTD, processing instruction and any other kind
};

// Called by DOM_EnumCollection for each item in order: a negative result ends the walk with that
// result, S_FALSE ends it with S_OK, anything else goes on.
typedef HRESULT(__stdcall* DOMEnumCollectionProc)(DOMHandle item, void* userData);

HRESULT __stdcall ParseXMLDocumentStream(const char* xmlText, XMLDocumentHandle* document);
HRESULT __stdcall ParseXMLDocumentFile(const char* path, XMLDocumentHandle* document);
HRESULT __stdcall ParseXMLDocumentURL(const char* url, XMLDocumentHandle* document);
void __stdcall DeleteXMLDocumentHandle(XMLDocumentHandle document);
HRESULT __stdcall GetXMLDocumentInfo(XMLDocumentHandle document, XMLDocumentInfo* info);

HRESULT __stdcall DOM_GetRootElement(XMLDocumentHandle document, DOMHandle* root);
HRESULT __stdcall DOM_GetChildren(DOMHandle element, DOMHandle* children);
HRESULT __stdcall DOM_GetParent(DOMHandle element, DOMHandle* parent);
HRESULT __stdcall DOM_GetNodeType(DOMHandle node, int* type);
HRESULT __stdcall DOM_GetTagNameLength(DOMHandle element, int* length);
HRESULT __stdcall DOM_GetTagName(DOMHandle element, char* buffer);
HRESULT __stdcall DOM_GetTextLength(DOMHandle node, int* length);
HRESULT __stdcall DOM_GetText(DOMHandle node, char* buffer);
HRESULT __stdcall DOM_GetAttributeLength(DOMHandle element, const char* name, int* length);
HRESULT __stdcall DOM_GetAttribute(DOMHandle element, const char* name, char* buffer);
HRESULT __stdcall DOM_GetCollectionLength(DOMHandle collection, long* length);
HRESULT __stdcall DOM_GetCollectionItem(DOMHandle collection, long index, DOMHandle* item);
HRESULT __stdcall DOM_EnumCollection(DOMHandle collection, DOMEnumCollectionProc proc, void* userData);

#ifdef __cplusplus
}
#endif
