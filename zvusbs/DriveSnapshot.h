// The drives the watcher last saw, and the drives that arrived since.
#pragma once

#include "zvusbs/DriveSystem.h"

#include <string>
#include <vector>

namespace zvusbs {

struct DriveSnapshot {
  DWORD present = 0;                  // bit 0 is drive A
  std::vector<std::string> roots;     // the system's drive strings, in its order
  std::vector<std::string> labels;    // the volume label of each of those roots
};

DriveSnapshot TakeDriveSnapshot(const DriveSystem& system);

// The roots that arrived since snapshot, in letter order: new drive letters, or else the first drive whose
// volume label changed (a card put into a reader whose drive was already there). When anything arrived,
// snapshot becomes the current state.
std::vector<std::string> FindArrivedDrives(const DriveSystem& system, DriveSnapshot& snapshot);

}  // namespace zvusbs
