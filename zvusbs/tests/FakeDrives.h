// A stand-in for the system's drive answers: the test decides which drives are there and their type, size,
// medium and label. The files on a drive are still the real ones behind its letter.
#pragma once

#include "zvusbs/DriveSystem.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace zvusbs_test {

constexpr ULONGLONG kMiB = 1024ull * 1024;
constexpr ULONGLONG kGiB = 1024 * kMiB;

struct FakeDrive {
  FakeDrive(UINT type = DRIVE_REMOVABLE, ULONGLONG totalBytes = 256 * kMiB, DWORD volumeError = 0,
            std::string label = {})
      : type(type), totalBytes(totalBytes), volumeError(volumeError), label(std::move(label)) {}
  UINT type;
  ULONGLONG totalBytes;
  DWORD volumeError;  // 0 when a medium is there and readable
  std::string label;
};

class FakeDrives : public zvusbs::DriveSystem {
 public:
  std::map<std::string, FakeDrive> drives;               // by root, "L:\"
  std::optional<std::vector<std::string>> driveStrings;  // the system's list, when not the roots of drives
  mutable std::set<std::string> probed;                  // every root a query asked about

  DWORD PresentDrives() const override {
    DWORD mask = 0;
    for (const auto& [root, drive] : drives)
      if (root.size() == 3 && root[0] >= 'A' && root[0] <= 'Z') mask |= 1u << (root[0] - 'A');
    return mask;
  }
  std::vector<std::string> DriveStrings() const override {
    if (driveStrings) return *driveStrings;
    std::vector<std::string> roots;
    for (const auto& [root, drive] : drives) roots.push_back(root);
    return roots;
  }
  UINT DriveType(const std::string& root) const override {
    const FakeDrive* d = Find(root);
    return d ? d->type : DRIVE_NO_ROOT_DIR;
  }
  DWORD VolumeInformation(const std::string& root, std::string* label) const override {
    const FakeDrive* d = Find(root);
    if (!d) return ERROR_INVALID_DRIVE;
    if (d->volumeError == 0 && label) *label = d->label;
    return d->volumeError;
  }
  ULONGLONG TotalBytes(const std::string& root) const override {
    const FakeDrive* d = Find(root);
    return d && d->volumeError == 0 ? d->totalBytes : 0;
  }

 private:
  const FakeDrive* Find(const std::string& root) const {
    probed.insert(root);
    const auto it = drives.find(root);
    return it == drives.end() ? nullptr : &it->second;
  }
};

}  // namespace zvusbs_test
