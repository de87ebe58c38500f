// The camera-drive test: whether a drive is the storage of a digital camera or a memory card.
#pragma once

#include "zvusbs/DriveSystem.h"

#include <string>

namespace zvusbs {

// Drives above this size are hard disks, unless they are removable.
constexpr ULONGLONG kLargestFixedCameraDrive = 0x40000000;  // 1 GiB

// True when the drive at root ("K:\") holds camera storage; *jpegCount gets the JPEG count of its walk
// (0 when the test ended before the walk). Every failure makes the drive fail, silently.
bool IsCameraStorageDrive(const DriveSystem& system, const std::string& root, DWORD* jpegCount);

// 0 when root's volume information can be read, else the system error (21 when a drive has no medium).
// Drives A and B are never probed: they give 0.
DWORD GetVolumeErrorCode(const DriveSystem& system, const std::string& root);

// The volume label; empty for A and B or when it cannot be read.
std::string GetDriveVolumeLabel(const DriveSystem& system, const std::string& root);

// The drive's size is known and its volume information can be read.
bool IsMediaPresent(const DriveSystem& system, const std::string& root);

}  // namespace zvusbs
