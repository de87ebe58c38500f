// The recent folders list in "recent.dat".
#include "app/workspace/RecentFolders.h"

#include "kit/win/WholeFile.h"

#include <exception>

namespace kestrune {
namespace {
// Far beyond ten folder paths; a larger file is not a list this program wrote.
constexpr std::uint64_t kMaxRecentFileBytes = 1 << 20;
}

std::vector<std::string> LoadRecentFolders(const std::string& fileName) {
  std::vector<std::string> folders;
  try {
    // Reading throws when the file is missing, unreadable or over the limit. Every exception ends
    // in an empty list, even after some lines were taken.
    const std::vector<std::uint8_t> bytes = kit::ReadWholeFile(fileName, kMaxRecentFileBytes);
    const std::string text(bytes.begin(), bytes.end());
    std::size_t start = 0;
    // Lines end at LF, and a trailing CR is dropped. A last line without a line end still counts.
    // Empty lines are kept as empty entries. A final line end adds no extra empty entry, since
    // start then equals the size.
    while (start < text.size()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      std::string line = text.substr(start, end - start);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      folders.push_back(std::move(line));
      start = end + 1;
    }
  } catch (const std::exception&) {
    folders.clear();
  }
  return folders;
}

bool SaveRecentFolders(const std::string& fileName, const std::vector<std::string>& folders) {
  std::string text;
  // Each path gets its own CR LF, so an empty list writes an empty file.
  for (const std::string& folder : folders) text += folder + "\r\n";
  try {
    kit::WriteFileReplacing(fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace kestrune
