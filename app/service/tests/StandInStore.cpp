// Stand-ins for zvutils.dll that lack one of its entry points (which one is up to the .def file). Each
// notes the error mode it was loaded under in an environment variable of the process.
#include <windows.h>

extern "C" HRESULT __stdcall StandInRead(const char*, const char*, char*, unsigned*) { return E_NOTIMPL; }
extern "C" HRESULT __stdcall StandInWrite(const char*, const char*, const void*, unsigned) { return E_NOTIMPL; }

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    wchar_t digits[16];
    UINT mode = GetErrorMode();
    int i = 15;
    digits[i] = L'\0';
    do {
      digits[--i] = static_cast<wchar_t>(L'0' + mode % 10);
      mode /= 10;
    } while (mode);
    SetEnvironmentVariableW(L"KESTRUNE_STANDIN_ERROR_MODE", digits + i);
  }
  return TRUE;
}
