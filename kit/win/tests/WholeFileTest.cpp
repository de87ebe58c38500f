// Whole-file reads and the write-then-replace of a file's contents.
#include "kit/text/Utf.h"
#include "kit/win/WholeFile.h"
#include "kit/win/Win32Error.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Each test gets its own folder, named with the process id, under the temporary folder.
class WholeFile : public testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    folder_ = kit::Narrow(temp) + "kit-wholefile-" + std::to_string(GetCurrentProcessId()) + "\\";
    CreateDirectoryW(kit::Widen(folder_).c_str(), nullptr);
  }
  // Attributes are reset first because a read-only file cannot be deleted, and RemoveDirectoryW
  // needs the folder empty.
  void TearDown() override {
    for (const std::string& name : Names()) {
      SetFileAttributesW(kit::Widen(folder_ + name).c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(kit::Widen(folder_ + name).c_str());
    }
    RemoveDirectoryW(kit::Widen(folder_).c_str());
  }
  // Lists files only, so the "." and ".." entries and any subfolders are not counted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW(kit::Widen(folder_ + "*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
      if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(kit::Narrow(found.cFileName));
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
  }
  std::string folder_;
};

// Covers a new file, a replaced file and an empty file. The hidden attribute set between the
// writes must survive the replace.
TEST_F(WholeFile, WritesNewFilesAndReplacesOldOnes) {
  const std::string path = folder_ + "photo \xC3\xA9.jpg";
  const Bytes first(100000, 0xAB), second = {1, 2, 3};
  kit::WriteFileReplacing(path, first);
  EXPECT_EQ(kit::ReadWholeFile(path, 1 << 20), first);
  SetFileAttributesW(kit::Widen(path).c_str(), FILE_ATTRIBUTE_HIDDEN);
  kit::WriteFileReplacing(path, second);
  EXPECT_EQ(kit::ReadWholeFile(path, 1 << 20), second);
  EXPECT_TRUE(GetFileAttributesW(kit::Widen(path).c_str()) & FILE_ATTRIBUTE_HIDDEN);  // the original's attributes
  kit::WriteFileReplacing(path, {});
  EXPECT_TRUE(kit::ReadWholeFile(path, 1 << 20).empty());
  EXPECT_EQ(Names(), std::vector<std::string>{"photo \xC3\xA9.jpg"});  // no temporary file is left
}

// The read-only target makes the replace throw. The original bytes must remain, and the temporary
// file must be gone.
TEST_F(WholeFile, AFailedReplaceLeavesTheOriginal) {
  const std::string path = folder_ + "kept.jpg";
  const Bytes original = {9, 8, 7};
  kit::WriteFileReplacing(path, original);
  SetFileAttributesW(kit::Widen(path).c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_THROW(kit::WriteFileReplacing(path, Bytes(10, 0)), kit::Win32Error);
  EXPECT_EQ(kit::ReadWholeFile(path, 100), original);
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.jpg"});
  // The target's folder does not exist, so the temporary file cannot be created there and the call
  // throws.
  EXPECT_THROW(kit::WriteFileReplacing(folder_ + "no folder\\x.jpg", original), kit::Win32Error);
}

// A limit equal to the size is accepted because only a larger size is refused. 1001 bytes against
// a limit of 1000 throws.
TEST_F(WholeFile, ReadRefusesMissingAndOversizedFiles) {
  const std::string path = folder_ + "big.bin";
  kit::WriteFileReplacing(path, Bytes(1001, 0));
  EXPECT_EQ(kit::ReadWholeFile(path, 1001).size(), 1001u);
  EXPECT_THROW(kit::ReadWholeFile(path, 1000), std::length_error);
  try {
    kit::ReadWholeFile(folder_ + "missing.bin", 1000);
    ADD_FAILURE();
  } catch (const kit::Win32Error& e) {
    // A missing file must surface the system code in Win32Error::code().
    EXPECT_EQ(e.code(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  }
}

}  // namespace
