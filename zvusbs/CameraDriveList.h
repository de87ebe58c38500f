// The listing of camera drives to a caller's callback.
#pragma once

#include "zvusbs/DriveSystem.h"
#include "zvusbs/zvusbs.h"

namespace zvusbs {

// Every present drive from A upward that passes the camera-drive test goes to proc; see
// EnumUSBStorageCameraDrives for the results. proc must not be null.
HRESULT EnumerateCameraDrives(const DriveSystem& system, USBStorageCameraDriveProc proc, DWORD user);

// The root text "K:\" packed into one value, its bytes in memory order.
DWORD PackDriveRoot(const std::string& root);

}  // namespace zvusbs
