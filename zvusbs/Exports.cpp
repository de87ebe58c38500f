// The two exports of zvusbs.dll: each one a firewall, so nothing thrown inside reaches the caller.
#include "zvusbs/zvusbs.h"

#include "zvusbs/CameraDriveList.h"
#include "zvusbs/ConnectionWatcher.h"

#include "kit/text/Utf.h"
#include "kit/win/Win32Error.h"

#include <new>
#include <string>

namespace {

// The library runner hands the command-line text over in the system's ANSI code page.
std::string AnsiToUtf8(const char* text) {
  if (!text || !*text) return {};
  const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
  if (n <= 1) return {};
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_ACP, 0, text, -1, wide.data(), n);
  wide.resize(static_cast<size_t>(n - 1));
  return kit::Narrow(wide);
}

}  // namespace

extern "C" HRESULT __stdcall EnumUSBStorageCameraDrives(USBStorageCameraDriveProc proc, DWORD user) {
  if (!proc) return E_INVALIDARG;
  try {
    return zvusbs::EnumerateCameraDrives(zvusbs::SystemDrives(), proc, user);
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}

extern "C" HRESULT __stdcall WatchForConnection(HWND, HINSTANCE, LPSTR cmdLine, int) {
  try {
    zvusbs::ConnectionWatcher watcher(zvusbs::SystemDrives(), &zvusbs::StartWithShell, AnsiToUtf8(cmdLine));
    SetPriorityClass(GetCurrentProcess(), IDLE_PRIORITY_CLASS);
    watcher.WatchRemovableDrives();
    return watcher.Run();
  } catch (const kit::Win32Error& e) {
    return e.hresult();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (...) {
    return E_UNEXPECTED;
  }
}
