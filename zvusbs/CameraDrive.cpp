// The camera-drive test and the volume queries it shares with the watcher.
#include "zvusbs/CameraDrive.h"

#include "zvusbs/DriveSurvey.h"

namespace zvusbs {
namespace {

// A: and B: are floppy drives, which are never probed: touching an empty one can keep the caller waiting.
bool IsFloppyLetter(const std::string& root) {
  const char letter = root.empty() ? '\0' : root[0];
  return letter == 'A' || letter == 'a' || letter == 'B' || letter == 'b';
}

}  // namespace

DWORD GetVolumeErrorCode(const DriveSystem& system, const std::string& root) {
  if (IsFloppyLetter(root)) return 0;
  return system.VolumeInformation(root, nullptr);
}

std::string GetDriveVolumeLabel(const DriveSystem& system, const std::string& root) {
  if (IsFloppyLetter(root)) return {};
  std::string label;
  if (system.VolumeInformation(root, &label) != 0) return {};
  return label;
}

bool IsMediaPresent(const DriveSystem& system, const std::string& root) {
  return system.TotalBytes(root) != 0 && GetVolumeErrorCode(system, root) == 0;
}

bool IsCameraStorageDrive(const DriveSystem& system, const std::string& root, DWORD* jpegCount) {
  *jpegCount = 0;
  if (IsFloppyLetter(root)) return false;
  if (GetVolumeErrorCode(system, root) != 0) return false;
  const UINT type = system.DriveType(root);
  if (type == DRIVE_REMOTE || type == DRIVE_CDROM || type == DRIVE_RAMDISK) return false;
  // Memory cards and cameras are all larger than 1 GiB now, so only fixed drives are kept out by size.
  if (type == DRIVE_FIXED && system.TotalBytes(root) > kLargestFixedCameraDrive) return false;

  DriveSurvey survey;
  ScanDriveContents(root, survey);
  *jpegCount = survey.jpegCount;
  if (survey.fileCount == 0 || survey.jpegCount == 0) return false;
  if (survey.cameraFolderFound) return true;
  if (static_cast<ULONGLONG>(survey.jpegCount) * 100 / survey.fileCount >= 50) return true;
  return survey.totalBytes != 0 && survey.jpegBytes * 100 / survey.totalBytes >= 50;
}

}  // namespace zvusbs
