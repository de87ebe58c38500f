// "recent.dat": the recent folders kept across starts.
#include "app/workspace/RecentFolders.h"
#include "kit/text/Utf.h"
#include "kit/win/WholeFile.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using namespace kestrune;

namespace {

// GetTempPathW returns the folder with a final backslash, so the name is appended directly.
std::string TempFile(const char* name) {
  wchar_t folder[MAX_PATH];
  GetTempPathW(MAX_PATH, folder);
  return kit::Narrow(folder) + name;
}

TEST(RecentFolders, ARoundTripKeepsEveryLineWholeAndInOrder) {
  const std::string file = TempFile("recent-roundtrip.dat");
  // Leading and trailing blanks and a UNC path show that lines are neither trimmed nor altered.
  const std::vector<std::string> folders{"C:\\Photos\\2003\\", " D:\\With blanks \\", "\\\\server\\share\\"};
  ASSERT_TRUE(SaveRecentFolders(file, folders));
  // Each folder is written as one line ending in "\r\n", with no other bytes.
  const std::vector<std::uint8_t> bytes = kit::ReadWholeFile(file, 1000);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "C:\\Photos\\2003\\\r\n D:\\With blanks \\\r\n\\\\server\\share\\\r\n");
  EXPECT_EQ(LoadRecentFolders(file), folders);
  DeleteFileA(file.c_str());
}

TEST(RecentFolders, AMissingFileIsAnEmptyList) {
  // A missing file gives an empty list rather than an error.
  EXPECT_TRUE(LoadRecentFolders(TempFile("recent-missing.dat")).empty());
}

TEST(RecentFolders, AFailedWriteKeepsTheOldFile) {
  const std::string file = TempFile("recent-kept.dat");
  ASSERT_TRUE(SaveRecentFolders(file, {"C:\\Old\\"}));
  // A file open without sharing cannot be replaced.
  HANDLE held = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  // Saving fails while the file is held, and loading afterwards still gives the old list.
  EXPECT_FALSE(SaveRecentFolders(file, {"C:\\New\\"}));
  CloseHandle(held);
  EXPECT_EQ(LoadRecentFolders(file), (std::vector<std::string>{"C:\\Old\\"}));
  DeleteFileA(file.c_str());
}

}  // namespace
