// The COM server entries of a module that serves no classes: nothing to hand out, nothing to
// register, and it may be unloaded at any time.
#include <windows.h>
#include <olectl.h>

extern "C" {

STDAPI DllCanUnloadNow() { return S_OK; }

STDAPI DllGetClassObject(REFCLSID, REFIID, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

STDAPI DllRegisterServer() { return S_OK; }

STDAPI DllUnregisterServer() { return S_OK; }

}  // extern "C"
