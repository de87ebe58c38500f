// The watcher's hidden window: device-change notices, the poll of watched removable drives, and the start
// of Kestrune on a camera drive.
#include "zvusbs/ConnectionWatcher.h"

#include "zvusbs/CameraDrive.h"

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"
#include "kit/win/Win32Error.h"

#include <dbt.h>
#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>

namespace zvusbs {
namespace {

// The module this code is linked into: zvusbs.dll, whose folder holds Kestrune.exe.
HINSTANCE OwnModule() {
  // FROM_ADDRESS with this function's own address finds the module holding this code.
  // UNCHANGED_REFCOUNT means nothing has to be freed. If the call fails, the result stays null.
  HMODULE module = nullptr;
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&OwnModule), &module);
  return module;
}

// The letter a start passes on the command line: only a drive letter A-Z from the drive list, so what
// follows "/usbstg:" can never be anything else.
char LaunchLetter(const std::string& root) {
  // Lowercase letters are raised to uppercase. Anything else gives '\0', which
  // LaunchForCameraDrive treats as "do not start".
  const char letter = root.empty() ? '\0' : root[0];
  if (letter >= 'A' && letter <= 'Z') return letter;
  if (letter >= 'a' && letter <= 'z') return static_cast<char>(letter - 'a' + 'A');
  return '\0';
}

}  // namespace

void StartWithShell(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder) {
  // The result of ShellExecuteW is not checked, so a failed start goes unnoticed.
  ShellExecuteW(nullptr, nullptr, program.c_str(), parameters.c_str(), folder.c_str(), SW_SHOWNORMAL);
}

ConnectionWatcher::ClassRegistration::ClassRegistration(HINSTANCE instance, WNDPROC proc) : instance_(instance) {
  WNDCLASSW wc{};
  wc.style = CS_NOCLOSE;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = kWatcherClassName;
  // A failed registration throws with the last error. It happens before any window is created, and
  // the destructor unregisters the class.
  if (!RegisterClassW(&wc)) {
    const DWORD error = GetLastError();
    throw kit::Win32Error("RegisterClass", error, kit::Narrow(kWatcherClassName));
  }
}

ConnectionWatcher::ClassRegistration::~ClassRegistration() { UnregisterClassW(kWatcherClassName, instance_); }

// Some of these initialisers read earlier members. They rely on the class declaring programFolder_
// before programPath_, and instance_ before registration_.
ConnectionWatcher::ConnectionWatcher(const DriveSystem& system, ProgramStarter starter,
                                     const std::string& applicationKey)
    : system_(system),
      starter_(std::move(starter)),
      snapshot_(TakeDriveSnapshot(system)),
      settingsKey_(L"Software\\Quorin\\" + kit::Widen(applicationKey)),
      programFolder_(kit::Widen(kit::ModuleFolder(OwnModule()))),
      programPath_(programFolder_ + L"Kestrune.exe"),
      instance_(OwnModule()),
      registration_(instance_, &WatcherWindowProc) {
  // this travels as the creation parameter and is stored at WM_NCCREATE, so window_ is already set
  // while the window is being created. The window is top-level, not message-only, so it receives
  // broadcast device-change notices. It is never shown.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWatcherClassName, kWatcherWindowTitle, WS_POPUP, 0, 0, 10, 10,
                            nullptr, nullptr, instance_, this);
  if (!window_) {
    const DWORD error = GetLastError();
    throw kit::Win32Error("CreateWindowEx", error, kit::Narrow(kWatcherWindowTitle));
  }
}

ConnectionWatcher::~ConnectionWatcher() {
  if (window_) DestroyWindow(window_);
}

void ConnectionWatcher::WatchRemovableDrives() {
  const DWORD present = system_.PresentDrives();
  for (int i = 2; i < 26; ++i) {  // from C: A and B are never watched
    if (!(present & (1u << i))) continue;
    const std::string root = DriveRoot(i);
    if (system_.DriveType(root) == DRIVE_REMOVABLE) AddWatchedDrive(root);
  }
}

// The timer is started before the loop. The loop ends on WM_QUIT, or when GetMessageW returns -1
// on an error.
int ConnectionWatcher::Run() {
  SetTimer(window_, kPollTimer, kPollPeriodMs, nullptr);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}

LRESULT CALLBACK ConnectionWatcher::WatcherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_NCCREATE find no stored pointer and go to DefWindowProcW.
  if (message == WM_NCCREATE) {
    auto* self = static_cast<ConnectionWatcher*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ConnectionWatcher*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Clearing the link here means the destructor will not destroy a window that is already gone,
  // and later messages fall back to DefWindowProcW.
  if (message == WM_NCDESTROY && self) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self = nullptr;
  }
  if (!self) return DefWindowProcW(window, message, wParam, lParam);
  // No exception may travel back through the window procedure into the system.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    // A failed pass of the watcher is dropped like any of its failures; the watcher goes on.
    return 0;
  }
}

LRESULT ConnectionWatcher::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DEVICECHANGE:
      return OnDeviceChange(wParam, lParam);
    case WM_TIMER:
      if (wParam != kPollTimer) break;
      // The timer is stopped during the poll so that a long pass does not pile up timer messages.
      // It is restarted after the pass.
      KillTimer(window_, kPollTimer);
      PollWatchedDrives();
      SetTimer(window_, kPollTimer, kPollPeriodMs, nullptr);
      return 0;
    case WM_CAMERA_MEDIA_INSERTED:
      OnMediaInserted(lParam);
      return 0;
    case WM_CLOSE:
    case WM_ENDSESSION:
      DestroyWindow(window_);
      PostQuitMessage(0);
      return 0;
    case WM_DESTROY:
      KillTimer(window_, kPollTimer);
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT ConnectionWatcher::OnDeviceChange(WPARAM event, LPARAM data) {
  // Volume arrivals and removals are answered TRUE. Other device events get 0.
  if (event != DBT_DEVICEARRIVAL && event != DBT_DEVICEREMOVECOMPLETE) return 0;
  const auto* header = reinterpret_cast<const DEV_BROADCAST_HDR*>(data);
  if (header && header->dbch_devicetype == DBT_DEVTYP_VOLUME) {
    if (event == DBT_DEVICEARRIVAL)
      OnDeviceArrival();
    else
      OnDeviceRemoval();
  }
  return TRUE;
}

void ConnectionWatcher::OnDeviceArrival() {
  const std::vector<std::string> arrived = FindArrivedDrives(system_, snapshot_);
  if (arrived.empty()) return;
  // When camera starts are turned off, launched starts true, so no drive starts the program, yet
  // removable arrivals still join the watch list. Otherwise at most one drive per notice starts
  // it.
  bool launched = !CameraStartsAllowed();
  for (const std::string& root : arrived) {
    if (!launched) launched = LaunchForCameraDrive(root);
    if (system_.DriveType(root) == DRIVE_REMOVABLE) AddWatchedDrive(root);
  }
}

// Only the snapshot is renewed, so the next arrival is compared with the drives present now.
void ConnectionWatcher::OnDeviceRemoval() { snapshot_ = TakeDriveSnapshot(system_); }

void ConnectionWatcher::PollWatchedDrives() {
  std::vector<std::string> dropped;
  for (WatchedDrive& drive : watched_) {
    // 0 means a readable medium, ERROR_NOT_READY means the medium is out but the drive is still
    // watched, and any other error drops the drive.
    const DWORD error = GetVolumeErrorCode(system_, drive.root);
    if (error == 0) {
      if (!drive.mediaPresent) {
        drive.mediaPresent = true;
        // On the change to present, a message is posted rather than launching here, so the poll
        // and the timer restart are not held up by the seconds-long wait in LaunchForCameraDrive.
        PostMessageW(window_, WM_CAMERA_MEDIA_INSERTED, 0, static_cast<LPARAM>(LaunchLetter(drive.root)));
      }
    } else if (error == ERROR_NOT_READY) {
      drive.mediaPresent = false;
    } else {
      dropped.push_back(drive.root);
    }
  }
  // Drives are removed only after the loop, because erasing inside the range-for would invalidate
  // its iterators.
  std::erase_if(watched_, [&](const WatchedDrive& d) {
    return std::find(dropped.begin(), dropped.end(), d.root) != dropped.end();
  });
}

void ConnectionWatcher::OnMediaInserted(LPARAM letter) {
  // Any program can post this message: only a drive letter of the watch list is taken from it.
  if (letter < 'A' || letter > 'Z') return;
  const auto drive = std::find_if(watched_.begin(), watched_.end(),
                                  [&](const WatchedDrive& d) { return LaunchLetter(d.root) == letter; });
  if (drive == watched_.end()) return;
  const std::string root = drive->root;  // the launch may take seconds; keep no reference into the list
  LaunchForCameraDrive(root);
}

bool ConnectionWatcher::LaunchForCameraDrive(const std::string& root) {
  // The medium must become readable within kMediaWaitMs and the drive must pass the camera test.
  // The program then starts with, for example, "/usbstg:K".
  if (!WaitForMedia(root, kMediaWaitMs)) return false;
  DWORD jpegCount = 0;
  if (!IsCameraStorageDrive(system_, root, &jpegCount)) return false;
  const char letter = LaunchLetter(root);
  if (!letter) return false;
  starter_(programPath_, L"/usbstg:" + std::wstring(1, static_cast<wchar_t>(letter)), programFolder_);
  return true;
}

bool ConnectionWatcher::WaitForMedia(const std::string& root, DWORD timeoutMs) const {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    const bool present = IsMediaPresent(system_, root);
    // The sleep comes after every check, even a successful one, so each call takes at least one
    // second. With timeoutMs 3000, checks run at about 0, 1, 2 and 3 seconds before giving up.
    Sleep(1000);
    if (present) return true;
    if (GetTickCount64() - start > timeoutMs) return false;
  }
}

void ConnectionWatcher::AddWatchedDrive(const std::string& root) {
  // watched_ stays sorted by root. A root already in the list is not inserted again; only its
  // mediaPresent is refreshed. at is reassigned because insert can invalidate it.
  auto at = std::lower_bound(watched_.begin(), watched_.end(), root,
                             [](const WatchedDrive& d, const std::string& r) { return d.root < r; });
  if (at == watched_.end() || at->root != root) at = watched_.insert(at, WatchedDrive{root});
  at->mediaPresent = IsMediaPresent(system_, root);
}

bool ConnectionWatcher::CameraStartsAllowed() const {
  wchar_t value[129] = {};  // 256 bytes for the value, and a terminator the reader cannot overwrite
  DWORD size = 256;
  if (SHGetValueW(HKEY_CURRENT_USER, settingsKey_.c_str(), L"UseKRforCamera", nullptr, value, &size) !=
      ERROR_SUCCESS)
    return true;
  // A missing or unreadable value allows starts. Only "false", in any case, turns them off.
  return CompareStringOrdinal(value, -1, L"false", -1, TRUE) != CSTR_EQUAL;
}

}  // namespace zvusbs
