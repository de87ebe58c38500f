// Entry point of zvutils.dll: the cryptographic context lives as long as the library is attached.
#include <windows.h>

#include "zvutils/CryptContext.h"

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved) {
  switch (reason) {
    case DLL_PROCESS_ATTACH:
      DisableThreadLibraryCalls(instance);
      zvutils::AcquireCryptContext();
      break;
    case DLL_PROCESS_DETACH:
      // At process exit the provider's own DLL may already be detached: release only on FreeLibrary.
      if (reserved == nullptr) zvutils::ReleaseCryptContext();
      break;
  }
  return TRUE;
}
