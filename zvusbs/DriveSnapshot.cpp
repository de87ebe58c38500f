// Drive snapshots and the comparison that finds arrived drives.
#include "zvusbs/DriveSnapshot.h"

#include "zvusbs/CameraDrive.h"

#include <algorithm>

namespace zvusbs {
namespace {

// Each label is read with the same root the list gives, so labels[i] always belongs to roots[i]
// and the two lists can be compared index by index later.
DriveSnapshot Snapshot(const DriveSystem& system, DWORD present) {
  DriveSnapshot snapshot;
  snapshot.present = present;
  snapshot.roots = system.DriveStrings();
  for (const std::string& root : snapshot.roots) snapshot.labels.push_back(GetDriveVolumeLabel(system, root));
  return snapshot;
}

}  // namespace

DriveSnapshot TakeDriveSnapshot(const DriveSystem& system) { return Snapshot(system, system.PresentDrives()); }

std::vector<std::string> FindArrivedDrives(const DriveSystem& system, DriveSnapshot& snapshot) {
  DriveSnapshot now = Snapshot(system, system.PresentDrives());
  std::vector<std::string> arrived;
  // Bits that are set now but were clear before: with C (0x4) seen before and C plus L (0x804)
  // now, added is 0x800 and only "L:\" arrives; drives that went away leave no bit here.
  const DWORD added = now.present & ~snapshot.present;
  for (int i = 0; i < 26; ++i)
    if (added & (1u << i)) arrived.push_back(DriveRoot(i));
  // Labels are compared only when no letter is new, pairwise by position up to the shorter list,
  // and only the first changed position is reported, under its old root text.
  if (arrived.empty()) {
    const size_t common = std::min(now.labels.size(), snapshot.labels.size());
    for (size_t i = 0; i < common; ++i) {
      if (now.labels[i] != snapshot.labels[i]) {
        arrived.push_back(snapshot.roots[i]);
        break;
      }
    }
  }
  // With nothing arrived the old snapshot stays the base, so later calls still compare against it.
  if (!arrived.empty()) snapshot = std::move(now);
  return arrived;
}

}  // namespace zvusbs
