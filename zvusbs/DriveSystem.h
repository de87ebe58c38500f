// The system's answers about drives, read through one class so tests can stand in for a drive's type,
// size, medium and label where a folder mapped as a drive cannot show them.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zvusbs {

class DriveSystem {
 public:
  virtual ~DriveSystem() = default;

  // Bit 0 is drive A.
  virtual DWORD PresentDrives() const;
  // The roots the system lists ("C:\", "D:\", ...), in its order; at most 260 characters in all.
  virtual std::vector<std::string> DriveStrings() const;
  virtual UINT DriveType(const std::string& root) const;
  // 0 when the volume information of root can be read (its label into *label when given), else the
  // system error of the attempt.
  virtual DWORD VolumeInformation(const std::string& root, std::string* label) const;
  // The drive's total size as the system reports it to this caller; 0 when the query fails.
  virtual ULONGLONG TotalBytes(const std::string& root) const;
};

// The real system.
const DriveSystem& SystemDrives();

// "K:\" for drive index 10.
std::string DriveRoot(int index);

}  // namespace zvusbs
