// The shell's copy, move and delete over lists of full paths, run for real under Wine.
#include "app/workspace/ShellOperations.h"
#include "app/workspace/tests/TempFolder.h"

#include <gtest/gtest.h>

#include <shellapi.h>

namespace kestrune {
namespace {

using testing::TempFolder;

// Counts the plain files directly inside folder, which must end in a backslash so that "*" matches
// its entries. Subfolders and the "." and ".." entries carry the directory attribute and are
// skipped, and a folder that cannot be searched counts as 0.
std::size_t CountFiles(const std::string& folder) {
  WIN32_FIND_DATAW found;
  HANDLE find = FindFirstFileW(kit::Widen(folder + "*").c_str(), &found);
  std::size_t n = 0;
  if (find == INVALID_HANDLE_VALUE) return n;
  do {
    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++n;
  } while (FindNextFileW(find, &found));
  FindClose(find);
  return n;
}

TEST(ShellOperations, ListsKeepEveryPathWhole) {
  const std::wstring list = ShellPathList({"C:\\a;b.jpg", "C:\\c.jpg"});
  // The expected list is built with an explicit length because a wide literal stops at its first
  // null: 10 characters of "C:\a;b.jpg", a null, 8 of "C:\c.jpg", then two nulls, 10 + 1 + 8 + 2 =
  // 21. The semicolon stays inside its path.
  EXPECT_EQ(list, std::wstring(L"C:\\a;b.jpg\0C:\\c.jpg\0\0", 21));
  // An empty list is a single null character.
  EXPECT_EQ(ShellPathList({}), std::wstring(1, L'\0'));

  struct Case {
    std::vector<std::string> paths;
    bool accepted;
  };
  // Accepted lists are non-empty, and every path in them is absolute, with a drive letter and root
  // (either slash) or a UNC share. Each rejected case breaks one of these rules or holds a
  // wildcard. The last holds an embedded null, which in the null-separated list would split one
  // path into two.
  const Case cases[] = {
      {{"C:\\Photos\\a;b.jpg"}, true},
      {{"c:/Photos/a.jpg", "\\\\server\\share\\b.jpg"}, true},
      {{}, false},
      {{""}, false},
      {{"C:\\Photos\\a.jpg", ""}, false},
      {{"a.jpg"}, false},             // relative to whatever the current folder is
      {{"\\Photos\\a.jpg"}, false},
      {{"C:Photos\\a.jpg"}, false},
      {{"C:\\Photos\\*.jpg"}, false},  // the shell would widen a wildcard to every match
      {{"C:\\Photos\\a?.jpg"}, false},
      {{std::string("C:\\a.jpg\0C:\\b.jpg", 17)}, false},
  };
  // The first path, or "(none)", names the failing case.
  for (const auto& c : cases)
    EXPECT_EQ(IsShellPathList(c.paths), c.accepted) << (c.paths.empty() ? "(none)" : c.paths[0]);
}

// Only the (true, false) and (false, true) pairs are checked, so the effect of each argument alone
// is not pinned down here. FOF_NOCONFIRMATION comes with the first argument true for copy and
// delete, but with it false for move.
TEST(ShellOperations, CopyAndMoveTakeTheConfirmationFlagInOppositeSenses) {
  EXPECT_EQ(ShellCopyFlags(true, false), FOF_ALLOWUNDO | FOF_FILESONLY | FOF_NOCONFIRMATION);
  EXPECT_EQ(ShellCopyFlags(false, true), FOF_ALLOWUNDO | FOF_FILESONLY | FOF_RENAMEONCOLLISION);
  EXPECT_EQ(ShellMoveFlags(true, false), FOF_ALLOWUNDO | FOF_FILESONLY);
  EXPECT_EQ(ShellMoveFlags(false, true), FOF_ALLOWUNDO | FOF_FILESONLY | FOF_RENAMEONCOLLISION | FOF_NOCONFIRMATION);
  EXPECT_EQ(ShellDeleteFlags(true, false), FOF_FILESONLY | FOF_ALLOWUNDO | FOF_NOCONFIRMATION);
  EXPECT_EQ(ShellDeleteFlags(false, true), FOF_FILESONLY);
}

TEST(ShellOperations, CopyMoveAndDeleteWholeLists) {
  TempFolder source("shell-src");
  TempFolder target("shell-dst");
  const std::string a = source.WriteFile("holiday;beach.jpg", "a");
  const std::string b = source.WriteFile("sunset.jpg", "b");
  // target.path() ends in a backslash, so dropping it checks that a destination given without one
  // still works.
  const std::string to = target.path().substr(0, target.path().size() - 1);

  EXPECT_TRUE(ShellCopyFiles(nullptr, {a, b}, to, true, false));
  EXPECT_EQ(TempFolder::ReadFile(target / "holiday;beach.jpg"), "a");
  EXPECT_TRUE(TempFolder::Exists(target / "sunset.jpg"));
  EXPECT_TRUE(TempFolder::Exists(a));

  // Exactly two files arrived, so the name with a semicolon was copied as one file and nothing
  // else was created.
  EXPECT_EQ(CountFiles(target.path()), 2u);

  TempFolder moved("shell-moved");
  EXPECT_TRUE(ShellMoveFiles(nullptr, {a}, moved.path(), false, false));
  EXPECT_FALSE(TempFolder::Exists(a));
  EXPECT_EQ(TempFolder::ReadFile(moved / "holiday;beach.jpg"), "a");

  // Called with true, ShellCopyOrMove moves rather than copies, since b is gone from the source
  // afterwards.
  EXPECT_EQ(ShellCopyOrMove(nullptr, {b}, moved.path(), true), kShellDone);
  EXPECT_FALSE(TempFolder::Exists(b));
  EXPECT_TRUE(TempFolder::Exists(moved / "sunset.jpg"));

  // Deleting one path leaves its neighbour in the same folder untouched.
  EXPECT_TRUE(ShellDeleteFiles(nullptr, {moved / "holiday;beach.jpg"}, false, false));
  EXPECT_FALSE(TempFolder::Exists(moved / "holiday;beach.jpg"));
  EXPECT_TRUE(TempFolder::Exists(moved / "sunset.jpg"));
}

TEST(ShellOperations, DeleteToTheRecycleBinRemovesTheFileFromItsFolder) {
  TempFolder dir("recycle");
  const std::string file = dir.WriteFile("old photo.jpg");
  EXPECT_TRUE(ShellDeleteFiles(nullptr, {file}, true, false));
  EXPECT_FALSE(TempFolder::Exists(file));
}

// Each call has a rejected list or destination: a wildcard, an empty list, an empty destination, a
// relative destination and a relative source. All report failure, and the real file is still there
// at the end.
TEST(ShellOperations, RefusedListsTouchNothing) {
  TempFolder dir("refused");
  const std::string file = dir.WriteFile("a.jpg");
  EXPECT_FALSE(ShellDeleteFiles(nullptr, {dir / "*.jpg"}, false, false));
  EXPECT_FALSE(ShellDeleteFiles(nullptr, {}, false, false));
  EXPECT_FALSE(ShellMoveFiles(nullptr, {file}, "", false, false));
  EXPECT_FALSE(ShellCopyFiles(nullptr, {file}, "relative", true, false));
  EXPECT_EQ(ShellCopyOrMove(nullptr, {"a.jpg"}, dir.path(), true), kShellFailed);
  EXPECT_TRUE(TempFolder::Exists(file));
}

}  // namespace
}  // namespace kestrune
