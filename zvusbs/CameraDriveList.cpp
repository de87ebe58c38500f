// Lists the camera drives of the computer to a callback.
#include "zvusbs/CameraDriveList.h"

#include "zvusbs/CameraDrive.h"

namespace zvusbs {

// Packs at most three characters, the first in the low byte. For example, "K:\" is 0x4B | 0x3A<<8
// | 0x5C<<16 = 0x5C3A4B.
DWORD PackDriveRoot(const std::string& root) {
  DWORD packed = 0;
  for (size_t i = 0; i < root.size() && i < 3; ++i) packed |= static_cast<DWORD>(static_cast<BYTE>(root[i])) << (8 * i);
  return packed;
}

HRESULT EnumerateCameraDrives(const DriveSystem& system, USBStorageCameraDriveProc proc, DWORD user) {
  const DWORD present = system.PresentDrives();
  for (int i = 0; i < 26; ++i) {
    // Bit i of the present mask stands for drive letter i, so bit 0 is A.
    if (!(present & (1u << i))) continue;
    const std::string root = DriveRoot(i);
    DWORD jpegCount = 0;
    if (!IsCameraStorageDrive(system, root, &jpegCount)) continue;
    const std::string label = GetDriveVolumeLabel(system, root);
    // An empty label reaches proc as null. S_FALSE from proc ends the listing early as a success,
    // and a failure ends it with that code.
    const HRESULT hr = proc(PackDriveRoot(root), label.empty() ? nullptr : label.c_str(), jpegCount, user);
    if (hr == S_FALSE) return S_OK;
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace zvusbs
