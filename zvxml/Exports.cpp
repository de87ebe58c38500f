// Placeholder bodies so the interface links while the module is being written.
#include "zvxml/zvxml.h"

#include <olectl.h>

extern "C" {
HRESULT __stdcall ParseXMLDocumentStream(const char*, XMLDocumentHandle*) { return E_NOTIMPL; }
HRESULT __stdcall ParseXMLDocumentFile(const char*, XMLDocumentHandle*) { return E_NOTIMPL; }
HRESULT __stdcall ParseXMLDocumentURL(const char*, XMLDocumentHandle*) { return E_NOTIMPL; }
void __stdcall DeleteXMLDocumentHandle(XMLDocumentHandle) {}
HRESULT __stdcall GetXMLDocumentInfo(XMLDocumentHandle, XMLDocumentInfo*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetRootElement(XMLDocumentHandle, DOMHandle*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetChildren(DOMHandle, DOMHandle*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetParent(DOMHandle, DOMHandle*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetNodeType(DOMHandle, int*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetTagNameLength(DOMHandle, int*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetTagName(DOMHandle, char*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetTextLength(DOMHandle, int*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetText(DOMHandle, char*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetAttributeLength(DOMHandle, const char*, int*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetAttribute(DOMHandle, const char*, char*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetCollectionLength(DOMHandle, long*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_GetCollectionItem(DOMHandle, long, DOMHandle*) { return E_NOTIMPL; }
HRESULT __stdcall DOM_EnumCollection(DOMHandle, DOMEnumCollectionProc, void*) { return E_NOTIMPL; }

STDAPI DllCanUnloadNow() { return S_OK; }
STDAPI DllGetClassObject(REFCLSID, REFIID, void** object) {
  if (object) *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}
STDAPI DllRegisterServer() { return S_OK; }
STDAPI DllUnregisterServer() { return S_OK; }
}
