// What a walk over a drive's folders found: the counts and sizes the camera-drive test decides on.
#pragma once

#include <windows.h>

#include <string>

namespace zvusbs {

struct DriveSurvey {
  DWORD fileCount = 0;
  DWORD jpegCount = 0;  // files named *.jpg or *.jpeg, in any case
  ULONGLONG totalBytes = 0;
  ULONGLONG jpegBytes = 0;
  bool cameraFolderFound = false;  // a folder named exactly "DCIM" or "Internal Memory", at any level
};

// The deepest folder level a walk reads; the folder walked from is level 1.
constexpr int kMaxWalkLevel = 29;

// Adds every file below folder (a drive root or any folder) to survey, down to kMaxWalkLevel.
void ScanDriveContents(const std::string& folder, DriveSurvey& survey);

}  // namespace zvusbs
