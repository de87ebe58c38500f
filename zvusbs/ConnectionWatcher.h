// The resident watcher: a hidden window that notices camera drives being connected and starts Kestrune on them.
#pragma once

#include "zvusbs/DriveSnapshot.h"
#include "zvusbs/DriveSystem.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace zvusbs {

// Posted by the watcher to its own window when a watched drive got a medium.
// WPARAM: 0. LPARAM: the drive letter ('A'..'Z') of that watched drive.
constexpr UINT WM_CAMERA_MEDIA_INSERTED = WM_APP + 1;

constexpr wchar_t kWatcherClassName[] = L"ZelvoUSBSHiddenWindowClass";
constexpr wchar_t kWatcherWindowTitle[] = L"ZelvoUSBSHiddenWindow";
constexpr UINT_PTR kPollTimer = 1;
constexpr UINT kPollPeriodMs = 5000;
constexpr DWORD kMediaWaitMs = 5000;

// Starts a program: its path, its parameters and its working folder (UTF-16, as they go to the shell).
using ProgramStarter = std::function<void(const std::wstring& program, const std::wstring& parameters,
                                          const std::wstring& folder)>;

// The shell's default action on program, shown normally; its result is not checked.
void StartWithShell(const std::wstring& program, const std::wstring& parameters, const std::wstring& folder);

struct WatchedDrive {
  std::string root;
  bool mediaPresent = false;
};

class ConnectionWatcher {
 public:
  // Takes the drive snapshot and creates the hidden window. applicationKey names the settings key under
  // "Software\Quorin" whose UseKRforCamera value may forbid starts on arrival. Throws kit::Win32Error when
  // the window cannot be made.
  ConnectionWatcher(const DriveSystem& system, ProgramStarter starter, const std::string& applicationKey);
  ~ConnectionWatcher();
  ConnectionWatcher(const ConnectionWatcher&) = delete;
  ConnectionWatcher& operator=(const ConnectionWatcher&) = delete;

  HWND Window() const { return window_; }

  // Watches every present removable drive except A and B.
  void WatchRemovableDrives();

  // Starts the poll timer and dispatches messages until the window is closed; returns 0.
  int Run();

 private:
  static LRESULT CALLBACK WatcherWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnDeviceChange(WPARAM event, LPARAM data);
  void OnDeviceArrival();
  void OnDeviceRemoval();
  void PollWatchedDrives();
  void OnMediaInserted(LPARAM letter);
  bool LaunchForCameraDrive(const std::string& root);
  bool WaitForMedia(const std::string& root, DWORD timeoutMs) const;
  void AddWatchedDrive(const std::string& root);
  bool CameraStartsAllowed() const;

  // Registers the window class for the life of the watcher.
  class ClassRegistration {
   public:
    ClassRegistration(HINSTANCE instance, WNDPROC proc);
    ~ClassRegistration();
    ClassRegistration(const ClassRegistration&) = delete;
    ClassRegistration& operator=(const ClassRegistration&) = delete;

   private:
    HINSTANCE instance_;
  };

  const DriveSystem& system_;
  ProgramStarter starter_;
  DriveSnapshot snapshot_;
  std::wstring settingsKey_;
  std::wstring programFolder_;
  std::wstring programPath_;
  std::vector<WatchedDrive> watched_;  // ordered by root text
  HINSTANCE instance_;
  ClassRegistration registration_;
  HWND window_ = nullptr;
};

}  // namespace zvusbs
