// Public interface of zvusbs.dll: the camera and memory-card drive list, and the connection watcher's entry.
#pragma once

#include <windows.h>

extern "C" {

// Called once per camera drive: the drive root packed in one value (the bytes of "K:\" in memory order, so
// the letter is the low byte), the volume label (UTF-8, null when the drive has none; valid only during the
// call), the number of JPEG files on the drive, and the caller's user value. S_FALSE ends the listing with
// S_OK, a failure ends it and is returned, anything else goes on.
typedef HRESULT(__stdcall* USBStorageCameraDriveProc)(DWORD root, const char* label, DWORD jpegCount, DWORD user);

// Lists the camera and memory-card drives, from A upward, to proc on the calling thread.
HRESULT __stdcall EnumUSBStorageCameraDrives(USBStorageCameraDriveProc proc, DWORD user);

// The resident watcher, run by the system's library runner:
//   rundll32 zvusbs.dll,WatchForConnection <application key name>
// Only cmdLine (the application's key name under "Software\Quorin") is used. Returns 0 once its hidden window
// has been closed.
HRESULT __stdcall WatchForConnection(HWND window, HINSTANCE instance, LPSTR cmdLine, int show);
}
