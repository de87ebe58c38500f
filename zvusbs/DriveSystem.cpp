// Drive queries answered by Win32.
#include "zvusbs/DriveSystem.h"

#include "kit/text/Utf.h"

namespace zvusbs {

DWORD DriveSystem::PresentDrives() const { return GetLogicalDrives(); }

std::vector<std::string> DriveSystem::DriveStrings() const {
  // The buffer holds 260 characters plus one more zero, so the list, whose entries each end in a
  // zero, always ends in two zeros.
  wchar_t buf[261] = {};
  const DWORD n = GetLogicalDriveStringsW(260, buf);
  std::vector<std::string> roots;
  // The call returns 0 on failure and the size it would need when 260 is too small; both give an
  // empty list.
  if (n == 0 || n > 260) return roots;
  for (const wchar_t* p = buf; *p; p += wcslen(p) + 1) roots.push_back(kit::Narrow(p));
  return roots;
}

UINT DriveSystem::DriveType(const std::string& root) const { return GetDriveTypeW(kit::Widen(root).c_str()); }

DWORD DriveSystem::VolumeInformation(const std::string& root, std::string* label) const {
  wchar_t name[MAX_PATH + 1] = {};
  if (!GetVolumeInformationW(kit::Widen(root).c_str(), name, MAX_PATH + 1, nullptr, nullptr, nullptr, nullptr, 0)) {
    const DWORD error = GetLastError();
    // 0 means readable to callers, so a failure that leaves no error code is reported as
    // ERROR_GEN_FAILURE instead of passing for success.
    return error != 0 ? error : ERROR_GEN_FAILURE;
  }
  if (label) *label = kit::Narrow(name);
  return 0;
}

ULONGLONG DriveSystem::TotalBytes(const std::string& root) const {
  ULARGE_INTEGER total{};
  if (!GetDiskFreeSpaceExW(kit::Widen(root).c_str(), nullptr, &total, nullptr)) return 0;
  return total.QuadPart;
}

const DriveSystem& SystemDrives() {
  // A function-local static, built once on the first call.
  static const DriveSystem system;
  return system;
}

std::string DriveRoot(int index) { return {static_cast<char>('A' + index), ':', '\\'}; }

}  // namespace zvusbs
