// The walk over a drive's folders that counts its files and JPEG files and looks for camera folders.
#include "zvusbs/DriveSurvey.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <shlwapi.h>

namespace zvusbs {
namespace {

// Folder names cameras give their storage; matched byte for byte ("dcim" is no camera folder).
constexpr const wchar_t* CameraFolderNames[] = {L"Internal Memory", L"DCIM"};

bool IsCameraFolderName(const wchar_t* name) {
  for (const wchar_t* camera : CameraFolderNames)
    if (wcscmp(name, camera) == 0) return true;
  return false;
}

bool IsJpegName(const wchar_t* name) {
  const wchar_t* ext = PathFindExtensionW(name);
  return CompareStringOrdinal(ext, -1, L".jpg", -1, TRUE) == CSTR_EQUAL ||
         CompareStringOrdinal(ext, -1, L".jpeg", -1, TRUE) == CSTR_EQUAL;
}

std::wstring Child(const std::wstring& folder, const wchar_t* name) {
  return folder.ends_with(L'\\') ? folder + name : folder + L'\\' + name;
}

// The level travels down the recursion, so a walk needs no state outside its own call.
void ScanFolder(const std::wstring& folder, int level, DriveSurvey& survey) {
  if (level > kMaxWalkLevel) return;
  WIN32_FIND_DATAW entry;
  kit::UniqueFind find(FindFirstFileW(Child(folder, L"*.*").c_str(), &entry));
  if (!find) return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (wcscmp(entry.cFileName, L".") == 0 || wcscmp(entry.cFileName, L"..") == 0) continue;
      if (!survey.cameraFolderFound && IsCameraFolderName(entry.cFileName)) survey.cameraFolderFound = true;
      ScanFolder(Child(folder, entry.cFileName), level + 1, survey);
    } else {
      const ULONGLONG size = (static_cast<ULONGLONG>(entry.nFileSizeHigh) << 32) | entry.nFileSizeLow;
      ++survey.fileCount;
      survey.totalBytes += size;
      if (IsJpegName(entry.cFileName)) {
        ++survey.jpegCount;
        survey.jpegBytes += size;
      }
    }
  } while (FindNextFileW(find.get(), &entry));
}

}  // namespace

void ScanDriveContents(const std::string& folder, DriveSurvey& survey) { ScanFolder(kit::Widen(folder), 1, survey); }

}  // namespace zvusbs
