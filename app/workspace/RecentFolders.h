// The recent folders list in "recent.dat": one folder path per line, each line ended by CR LF, most
// recent first.
#pragma once

#include <string>
#include <vector>

namespace kestrune {

inline constexpr char kRecentFileName[] = "recent.dat";

// The lines of the file, taken whole; an empty list when the file is missing or unreadable.
std::vector<std::string> LoadRecentFolders(const std::string& fileName);
// Writes the list; the old file stays whole when writing fails. False on failure.
bool SaveRecentFolders(const std::string& fileName, const std::vector<std::string>& folders);

}  // namespace kestrune
