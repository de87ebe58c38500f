// Path, name, file, folder, drive, size-text and browser routines, against the real file system under Wine.
#include "app/workspace/LocaleFormats.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/UserMessage.h"
#include "app/workspace/tests/TempFolder.h"
#include "app/workspace/tests/TestTimes.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kestrune {
namespace {

using testing::LocalTime;
using testing::TempFolder;

// Records every message box and answers it with a fixed button.
class MessageRecorder {
 public:
  // Each box shown while the recorder lives is appended to texts and types in matching order. The
  // fixed answer, IDOK by default, is returned as the pressed button, so code that asks OK or
  // Cancel follows that branch.
  explicit MessageRecorder(int answer = IDOK) {
    // The lambda captures this, so only boxes shown before the destructor runs may reach it.
    SetMessageBoxHook([this, answer](std::string_view text, UINT type) {
      texts.emplace_back(text);
      types.push_back(type);
      return answer;
    });
  }
  // Passing an empty hook detaches the lambda that points at this object before its vectors are
  // destroyed.
  ~MessageRecorder() { SetMessageBoxHook({}); }
  std::vector<std::string> texts;
  std::vector<UINT> types;
};

// Each case pairs one path with the results of four routines. Leading blanks are dropped by all
// four, but trailing blanks stay in the stem: "  C:\\Photos  " gives "Photos  ". A path ending in
// a slash has an empty stem, and "C:\\" keeps its backslash as its last part.
TEST(QFileRoutine, PathsAndNames) {
  struct Case {
    const char* path;
    const char* added;
    const char* removed;
    const char* last;
    const char* stem;
  };
  // Traced: "C:\\a.b\\photo.tar.jpg" gives the stem "photo.tar", because only the final dot of the
  // last part starts the extension and the dot in the folder "a.b" is ignored.
  const Case cases[] = {
      {"", "", "", "", ""},
      {"C:\\Photos", "C:\\Photos\\", "C:\\Photos", "Photos", "Photos"},
      {"C:\\Photos\\", "C:\\Photos\\", "C:\\Photos", "Photos", ""},
      {"C:/Photos/", "C:/Photos/", "C:/Photos", "Photos", ""},  // a final "/" counts as a slash
      {"  C:\\Photos  ", "C:\\Photos\\", "C:\\Photos", "Photos", "Photos  "},
      {"C:", "C:\\", "C:", "C:", ""},                            // a drive is its own last part
      {"C:\\", "C:\\", "C:", "C:\\", ""},
      {"C:\\a.b\\photo.tar.jpg", "C:\\a.b\\photo.tar.jpg\\", "C:\\a.b\\photo.tar.jpg", "photo.tar.jpg", "photo.tar"},
      {"C:\\a.b\\noext", "C:\\a.b\\noext\\", "C:\\a.b\\noext", "noext", "noext"},
  };
  // The path is printed between brackets on failure so leading and trailing blanks show.
  for (const auto& c : cases) {
    EXPECT_EQ(AddTrailingSlash(c.path), c.added) << "[" << c.path << "]";
    EXPECT_EQ(RemoveTrailingSlash(c.path), c.removed) << "[" << c.path << "]";
    EXPECT_EQ(LastPathPart(c.path), c.last) << "[" << c.path << "]";
    EXPECT_EQ(FileNameWithoutExt(c.path), c.stem) << "[" << c.path << "]";
  }
}

// The cases pin these rules. Matching ignores case and a final ';' is optional. "*.jpeg" needs the
// whole extension, so "a.jpe" and "a.peg" fail. A name with no extension or ending in a dot
// matches only lists holding "*.aaa". "*.*" matches anything, an empty list matches nothing, and
// dots in folder names are ignored.
TEST(QFileRoutine, ExtensionMasks) {
  struct Case {
    const char* file;
    const char* masks;
    bool matches;
  };
  const Case cases[] = {
      {"a.jpg", "*.jpg;*.jpeg;", true},   {"A.JPG", "*.jpg;", true},       {"a.jpeg", "*.jpg;*.jpeg;", true},
      {"a.jpg", "*.jpg", true},           {"a.jpe", "*.jpeg;", false},      {"a.peg", "*.jpeg;", false},
      {"a.gif", "*.jpg;*.jpeg;", false},  {"noext", "*.jpg;*.aaa;", true},  {"dot.", "*.aaa;", true},
      {"noext", "*.jpg;", false},         {"a.png", "*.*", true},           {"a.png", "*.*;", true},
      {"C:\\x.y\\z.BMP", "*.bmp;", true}, {"a.png", "", false},
  };
  // The file and its mask list are both printed so a failing case can be found among the fourteen.
  for (const auto& c : cases)
    EXPECT_EQ(MatchesExtensionList(c.file, c.masks), c.matches) << c.file << " in " << c.masks;
}

// Each of the nine characters is rejected on its own; blanks, parentheses and '#' are allowed.
TEST(QFileRoutine, InvalidFileNameCharacters) {
  for (const char* bad : {"a\\b", "a/b", "a:b", "a*b", "a?b", "a\"b", "a<b", "a>b", "a|b"})
    EXPECT_TRUE(HasInvalidFileNameChars(bad, false)) << bad;
  EXPECT_FALSE(HasInvalidFileNameChars("Holiday 2001 (beach) #1.jpg", false));
  // With true as the second argument a box appears only when a bad character is found: "fine"
  // shows none, "Holiday/2001" shows exactly one information box.
  MessageRecorder boxes;
  EXPECT_FALSE(HasInvalidFileNameChars("fine", true));
  EXPECT_TRUE(boxes.texts.empty());
  EXPECT_TRUE(HasInvalidFileNameChars("Holiday/2001", true));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "A filename cannot contain any of the following characters:\r\n\\ / : * ? \" < > |");
  EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK | MB_ICONINFORMATION));
}

// The locale is pinned so the separators and the AM/PM mark are fixed. The first form keeps
// separators, "6-15-2003_2.30.05_PM"; the second drops them, "615200323005PM". The hour has no
// leading zero while minutes and seconds keep two digits.
TEST(QFileRoutine, DateTimeAsFileText) {
  PinFormatLocale(L"en-US");
  const TDateTime when = DateTimeFromSystemTime(LocalTime(2003, 6, 15, 14, 30, 5));
  EXPECT_EQ(DateTimeToFileText(true, when), "6-15-2003_2.30.05_PM");
  EXPECT_EQ(DateTimeToFileText(false, when), "615200323005PM");
  PinFormatLocale(L"");
}

// Numbering starts at 2 and steps past every name already on disk; the separator goes between stem
// and number, before the extension.
TEST(QFileRoutine, UniqueNames) {
  TempFolder dir("unique");
  const std::string photo = dir / "photo.jpg";
  // While no file of that name exists the path comes back unchanged.
  EXPECT_EQ(UniqueFileName(photo, "_"), photo);
  dir.WriteFile("photo.jpg");
  EXPECT_EQ(UniqueFileName(photo, "_"), dir / "photo_2.jpg");
  EXPECT_EQ(UniqueFileNameEx(photo, "", false), dir / "photo_2.jpg");  // an empty separator is "_"
  dir.WriteFile("photo_2.jpg");
  // With photo.jpg and photo_2.jpg both taken, the next free number is 3. A blank separator is
  // checked separately and finds "photo 2.jpg" free.
  EXPECT_EQ(UniqueFileName(photo, "_"), dir / "photo_3.jpg");
  EXPECT_EQ(UniqueFileName(photo, " "), dir / "photo 2.jpg");
  // Always numbered, from 1 padded with blanks, even when the plain name is free.
  EXPECT_EQ(UniqueFileNameEx(dir / "free.jpg", "_", true), dir / "free_  1.jpg");
  // Once "free_  1.jpg" exists the forced number moves to 2, still padded with blanks to three
  // characters.
  dir.WriteFile("free_  1.jpg");
  EXPECT_EQ(UniqueFileNameEx(dir / "free.jpg", "_", true), dir / "free_  2.jpg");
  // A folder of the name is not a file.
  CreateDirectoryW(kit::Widen(dir / "folder.jpg").c_str(), nullptr);
  EXPECT_EQ(UniqueFileName(dir / "folder.jpg", "_"), dir / "folder.jpg");

  const std::string album = dir / "Album";
  // Folders follow the same numbering with the given separator, here a blank: Album, then "Album
  // 2", then "Album 3".
  EXPECT_EQ(UniqueFolderName(album, " "), album);
  CreateDirectoryW(kit::Widen(album).c_str(), nullptr);
  EXPECT_EQ(UniqueFolderName(album, " "), album + " 2");
  CreateDirectoryW(kit::Widen(album + " 2").c_str(), nullptr);
  EXPECT_EQ(UniqueFolderName(album, " "), album + " 3");

  // The temp folder ends with a backslash. TempCopyName yields a path that starts with it and ends
  // with the source's file name; what lies between is not checked.
  const std::string temp = GetTempFolder();
  ASSERT_FALSE(temp.empty());
  EXPECT_EQ(temp.back(), '\\');
  const std::string copy = TempCopyName(dir / "sunset.jpg");
  EXPECT_EQ(copy.substr(0, temp.size()), temp);
  // "sunset.jpg" is ten characters long, so the last ten characters of the copy path must be
  // exactly the name.
  EXPECT_EQ(copy.substr(copy.size() - 10), "sunset.jpg");
}

TEST(QFileRoutine, LongAndShortForms) {
  TempFolder dir("names");
  // A long component right under the drive root, where a short form is shortest.
  const std::string root = "C:\\kr long folder " + std::to_string(GetCurrentProcessId());
  ASSERT_TRUE(CreateDirectoryW(kit::Widen(root).c_str(), nullptr));
  const std::string file = root + "\\a photo with a long name.jpeg";
  // The handle from CreateFileW is closed at once, leaving an empty file; a failed create is not
  // checked here and would show up in the expectations below.
  CloseHandle(CreateFileW(kit::Widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));

  // The short form must differ from the long path, and expanding it must give back that exact long
  // path.
  const std::string shortForm = GetShortPath(file);
  EXPECT_NE(shortForm, file);
  EXPECT_EQ(ExpandToLongPath(shortForm), file);
  EXPECT_EQ(ExpandToLongPath(GetShortPath(root) + "\\"), root);  // a final backslash is dropped
  // A bare drive root comes back as it is, backslash kept.
  EXPECT_EQ(ExpandToLongPath("C:\\"), "C:\\");
  // A missing folder makes expansion return an empty text, while GetShortPath of a missing file
  // returns its input.
  EXPECT_EQ(ExpandToLongPath(root + "\\missing\\x.jpg"), "");
  EXPECT_EQ(GetShortPath(root + "\\missing.jpg"), root + "\\missing.jpg");  // no short form: the path

  // Cleanup is manual because the folder lies outside any TempFolder; it runs only when the folder
  // was created, since a failed creation stops the test first.
  DeleteFileW(kit::Widen(file).c_str());
  RemoveDirectoryW(kit::Widen(root).c_str());
}

TEST(QFileRoutine, AttributesAndDates) {
  TempFolder dir("attrs");
  const std::string file = dir.WriteFile("photo.jpg");
  EXPECT_FALSE(IsReadOnlyFile(file));
  // The flags given here leave read-only and hidden set on the file, as the attribute checks below
  // confirm.
  EXPECT_TRUE(SetFileAttribs(file, true, true, false, true));
  const DWORD attrs = GetFileAttributesW(kit::Widen(file).c_str());
  EXPECT_TRUE(attrs & FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(attrs & FILE_ATTRIBUTE_HIDDEN);
  EXPECT_TRUE(IsReadOnlyFile(file));
  // ClearReadOnly drops only the read-only bit.
  EXPECT_TRUE(ClearReadOnly(file));
  EXPECT_FALSE(IsReadOnlyFile(file));
  EXPECT_TRUE(GetFileAttributesW(kit::Widen(file).c_str()) & FILE_ATTRIBUTE_HIDDEN);  // the rest kept
  EXPECT_TRUE(SetFileAttribs(file, false, true, false, true));  // nothing to change
  // For a missing file every routine returns false instead of raising an error.
  EXPECT_FALSE(IsReadOnlyFile(dir / "missing.jpg"));
  EXPECT_FALSE(ClearReadOnly(dir / "missing.jpg"));
  EXPECT_FALSE(SetFileAttribs(dir / "missing.jpg", false, false, false, false));

  // Written at 14:30:01 local time: the file date keeps two-second steps.
  SYSTEMTIME local = LocalTime(2003, 6, 15, 14, 30, 1);
  FILETIME localFt;
  FILETIME ft;
  // The local time is turned into a UTC file time, since SetFileTime takes UTC.
  ASSERT_TRUE(SystemTimeToFileTime(&local, &localFt));
  ASSERT_TRUE(LocalFileTimeToFileTime(&localFt, &ft));
  HANDLE h = CreateFileW(kit::Widen(file).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Creation and last-write times get the same instant; the last-access time is left alone.
  ASSERT_TRUE(SetFileTime(h, &ft, nullptr, &ft));
  CloseHandle(h);
  // FileDateSafe yields 14:30:00 because the odd second falls to the two-second step, while
  // FileCreationDate keeps 14:30:01.
  EXPECT_DOUBLE_EQ(FileDateSafe(file), DateTimeFromSystemTime(LocalTime(2003, 6, 15, 14, 30, 0)));
  EXPECT_DOUBLE_EQ(FileCreationDate(file), DateTimeFromSystemTime(local));
  EXPECT_GT(FileCreationDate(dir.path()), 0);  // a folder, with its final backslash
  EXPECT_EQ(FileDateSafe(dir / "missing.jpg"), 0);
  EXPECT_EQ(FileCreationDate(dir / "missing.jpg"), 0);

  // FileExistsSafe is true only for files and DirectoryExistsSafe only for folders; an empty path
  // is no file.
  EXPECT_TRUE(FileExistsSafe(file));
  EXPECT_FALSE(FileExistsSafe(dir.path()));
  EXPECT_TRUE(DirectoryExistsSafe(dir.path()));
  EXPECT_FALSE(DirectoryExistsSafe(file));
  EXPECT_FALSE(FileExistsSafe(""));
}

TEST(QFileRoutine, VerifiedCopy) {
  TempFolder dir("copy");
  // The 70000-byte source is compared byte for byte with the copy.
  const std::string source = dir.WriteFile("a.jpg", std::string(70000, 'p'));
  EXPECT_TRUE(CopyFileVerified(source, dir / "b.jpg"));
  EXPECT_EQ(TempFolder::ReadFile(dir / "b.jpg"), std::string(70000, 'p'));
  // A missing source gives false and leaves no destination file behind.
  EXPECT_FALSE(CopyFileVerified(dir / "missing.jpg", dir / "c.jpg"));
  EXPECT_FALSE(TempFolder::Exists(dir / "c.jpg"));
}

TEST(QFileRoutine, CreatingFolders) {
  TempFolder dir("create");
  {
    MessageRecorder boxes;
    EXPECT_FALSE(CreateFolder("C:\\", false, true));  // three characters or fewer: never
    EXPECT_FALSE(CreateFolder("", false, true));
    EXPECT_TRUE(CreateFolder(dir / "a\\b\\c", false, true));  // with all missing parents
    EXPECT_TRUE(TempFolder::Exists(dir / "a\\b\\c"));
    EXPECT_TRUE(CreateFolder(dir / "a\\b\\c", true, true));   // already there: nothing asked
    EXPECT_TRUE(boxes.texts.empty());
  }
  {
    // Answering IDCANCEL declines the question, so the folder is not made and false is returned.
    // The box names the path between commas and puts two blanks before the question.
    MessageRecorder boxes(IDCANCEL);
    EXPECT_FALSE(CreateFolder(dir / "asked", true, true));
    EXPECT_FALSE(TempFolder::Exists(dir / "asked"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "The folder, " + dir / "asked" + " does not exist.  Would you like to create it?");
    EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OKCANCEL | MB_ICONINFORMATION));
  }
  {
    // The same path answered with IDOK is created, and true is returned.
    MessageRecorder boxes(IDOK);
    EXPECT_TRUE(CreateFolder(dir / "asked", true, true));
    EXPECT_TRUE(TempFolder::Exists(dir / "asked"));
  }
  {
    MessageRecorder boxes;
    // A path under a regular file cannot be created. The third argument decides whether that
    // failure is shown: false shows nothing, true shows one warning box.
    const std::string underFile = dir.WriteFile("file.txt") + "\\sub";
    EXPECT_FALSE(CreateFolder(underFile, false, false));
    EXPECT_TRUE(boxes.texts.empty());
    EXPECT_FALSE(CreateFolder(underFile, false, true));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "An error was encountered while creating the folder, " + underFile);
    EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
  }
}

TEST(QFileRoutine, DeletingMatchingFiles) {
  TempFolder dir("delete");
  const std::string hidden = dir.WriteFile("a.tmp");
  const std::string system = dir.WriteFile("b.tmp");
  // Hidden and system attributes are set so deletion has to get past them; both files are gone
  // afterwards.
  SetFileAttributesW(kit::Widen(hidden).c_str(), FILE_ATTRIBUTE_HIDDEN);
  SetFileAttributesW(kit::Widen(system).c_str(), FILE_ATTRIBUTE_SYSTEM);
  dir.WriteFile("keep.jpg");
  // A folder whose name matches the mask checks that only files are removed.
  CreateDirectoryW(kit::Widen(dir / "sub.tmp").c_str(), nullptr);
  // The folder is passed without its final backslash; the later call passes it with one, so both
  // forms work.
  EXPECT_TRUE(DeleteMatchingFiles(dir.path().substr(0, dir.path().size() - 1), "*.tmp"));
  EXPECT_FALSE(TempFolder::Exists(hidden));
  EXPECT_FALSE(TempFolder::Exists(system));
  EXPECT_TRUE(TempFolder::Exists(dir / "keep.jpg"));
  EXPECT_TRUE(TempFolder::Exists(dir / "sub.tmp"));  // folders are not deleted
  EXPECT_TRUE(DeleteMatchingFiles(dir.path(), "*.none"));  // nothing matches: nothing to do
  // A missing folder gives false, while an empty folder or an empty mask throws
  // std::invalid_argument instead of returning.
  EXPECT_FALSE(DeleteMatchingFiles(dir / "missing", "*.tmp"));
  EXPECT_THROW(DeleteMatchingFiles("", "*.tmp"), std::invalid_argument);
  EXPECT_THROW(DeleteMatchingFiles(dir.path(), ""), std::invalid_argument);
}

TEST(QFileRoutine, ListingFiles) {
  TempFolder dir("list");
  dir.WriteFile("a.jpg");
  dir.WriteFile("b.JPEG");
  dir.WriteFile("c.gif");
  // A ';' inside a file name does not break matching even though the mask list is split on ';'.
  dir.WriteFile("d;e.jpg");
  std::vector<std::string> names = ListMatchingFiles(dir.path(), "*.jpg;*.jpeg;", false);
  // With false the routine returns bare names in no fixed order, so they are sorted before the
  // comparison.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"a.jpg", "b.JPEG", "d;e.jpg"}));
  // With true the full paths are returned, joined with a backslash even though the folder is given
  // without one.
  names = ListMatchingFiles(dir.path().substr(0, dir.path().size() - 1), "*.gif;", true);
  EXPECT_EQ(names, (std::vector<std::string>{dir / "c.gif"}));
  // "*.*" lists all four files, whatever their extension.
  EXPECT_EQ(ListMatchingFiles(dir.path(), "*.*", false).size(), 4u);

  // A listbox with no parent is enough; the stale entry added first shows that the routine clears
  // the list before filling it.
  HWND list = CreateWindowExW(0, L"LISTBOX", L"", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(list, nullptr);
  SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"old entry"));
  EXPECT_TRUE(ListFilesToListBox(list, dir.path(), "*.gif;", true));
  // Only the one gif is listed, and its entry is the full path because true was passed.
  ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
  wchar_t text[MAX_PATH];
  SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(kit::Narrow(text), dir / "c.gif");
  {
    MessageRecorder boxes;
    // For a missing folder the routine returns false and shows one box naming the folder, even
    // though the list was already cleared.
    EXPECT_FALSE(ListFilesToListBox(list, dir / "missing", "*.*", false));
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);  // cleared all the same
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], "Kestrune was unable to change to the directory, " + dir / "missing" + ".");
  }
  DestroyWindow(list);
}

// A drive letter with no drive behind it.
char AbsentDriveLetter() {
  // Bit letter-'A' of the mask is set for each drive present, so 'Z' tests bit 25. Letters from Z
  // down to D are tried, and 0 is returned when every one has a drive.
  const DWORD drives = GetLogicalDrives();
  for (char letter = 'Z'; letter >= 'D'; --letter)
    if (!(drives & (1u << (letter - 'A')))) return letter;
  return 0;
}

TEST(QFileRoutine, Drives) {
  const char absent = AbsentDriveLetter();
  ASSERT_NE(absent, 0);
  // An empty path and paths on C, in either case, count as neither removable nor absent; a path on
  // the absent letter does.
  EXPECT_FALSE(IsRemovableOrAbsentDrive(""));
  EXPECT_FALSE(IsRemovableOrAbsentDrive("C:\\Photos\\a.jpg"));
  EXPECT_FALSE(IsRemovableOrAbsentDrive("c:"));
  EXPECT_TRUE(IsRemovableOrAbsentDrive(std::string(1, absent) + ":\\Photos"));
  // DiskFreeBytes returns -1 for a letter with no drive and a positive count for C.
  EXPECT_EQ(DiskFreeBytes(absent), -1);
  EXPECT_GT(DiskFreeBytes('C'), 0);
}

TEST(QFileRoutine, WritingLines) {
  TempFolder dir("lines");
  const std::string file = dir / "lines.txt";
  EXPECT_TRUE(WriteLineToFile(file, "first", false));  // created when missing
  // A second call appends, and every line ends with "\r\n".
  EXPECT_TRUE(WriteLineToFile(file, "second", false));
  EXPECT_EQ(TempFolder::ReadFile(file), "first\r\nsecond\r\n");
  // true truncates the file before writing, leaving only the new line.
  EXPECT_TRUE(WriteLineToFile(file, "afresh", true));
  EXPECT_EQ(TempFolder::ReadFile(file), "afresh\r\n");
  // A file in a missing folder fails in both modes, since its folder is not made; in an existing
  // folder truncate mode creates the file.
  EXPECT_FALSE(WriteLineToFile(dir / "missing\\lines.txt", "x", false));
  EXPECT_FALSE(WriteLineToFile(dir / "missing\\lines.txt", "x", true));
  EXPECT_TRUE(WriteLineToFile(dir / "new.txt", "new", true));
  EXPECT_EQ(TempFolder::ReadFile(dir / "new.txt"), "new\r\n");
}

// At level 0 the unit is at least KB, so 5 bytes show as "0 KB". At level 1, 1536 bytes are 1.5 KB
// and round to "2 KB", and 123456 bytes are 120.56 KB, shown as "121 KB". Levels 2 and 3 give
// grouped bytes. The cases on both sides of 10 MB and 2048 MB pin where the unit and the number of
// decimals change.
TEST(QFileRoutine, ByteSizeTexts) {
  struct Case {
    long long bytes;
    int level;
    const char* us;
  };
  const Case cases[] = {
      {1048576, 0, "1.00 MB"},        {10485248, 0, "10 MB"},          {10485247, 0, "10.00 MB"},
      {1536, 1, "2 KB"},              {999, 1, "999 bytes"},           {5, 0, "0 KB"},
      {1048575, 0, "1024 KB"},        {2147483135, 0, "2047 MB"},      {2147483136, 0, "2048.00 MB"},
      {1234567, 1, "1.18 MB"},        {123456, 1, "121 KB"},           {123456, 2, "123,456 bytes"},
      {123456789, 3, "123,456,789 bytes"}, {0, 0, "0 KB"},             {0, 1, "0 bytes"},
  };
  PinFormatLocale(L"en-US");
  for (const auto& c : cases) EXPECT_EQ(FormatByteSize(c.bytes, c.level), c.us) << c.bytes << " at " << c.level;
  // Under de-DE only the decimal separator follows the locale.
  PinFormatLocale(L"de-DE");
  EXPECT_EQ(FormatByteSize(1048576, 0), "1,00 MB");
  EXPECT_EQ(FormatByteSize(123456, 2), "123,456 bytes");  // the grouping comma is fixed
  PinFormatLocale(L"");
}

// Only http or https in any case, followed by "//" and a non-empty host, is accepted. Blanks,
// quotes and line breaks anywhere reject the address, as do other schemes and local paths.
TEST(QFileRoutine, OnlyWebAddressesGoToTheBrowser) {
  struct Case {
    const char* address;
    bool web;
  };
  const Case cases[] = {
      {"http://www.zelvo.example/Welcome.jsp?sourceid=1", true},
      {"HTTPS://www.zelvo.example", true},
      {"https://host", true},
      {"http://", false},
      {"https:///path", false},
      {"ftp://host/file", false},
      {"file:///C:/Windows/notepad.exe", false},
      {"C:\\Windows\\notepad.exe", false},
      {"javascript:alert(1)", false},
      {"http://host/a b", false},
      {"http://host/\" --new-window", false},
      {"http://host/\r\nx", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsWebAddress(c.address), c.web) << c.address;

  MessageRecorder boxes;
  // A local program path is refused with one warning box and false; no owner window is needed.
  EXPECT_FALSE(OpenInBrowser(nullptr, "C:\\Windows\\notepad.exe"));
  ASSERT_EQ(boxes.texts.size(), 1u);
  EXPECT_EQ(boxes.texts[0], "Error encountered launching browser");
  EXPECT_EQ(boxes.types[0], static_cast<UINT>(MB_OK | MB_ICONWARNING));
}

}  // namespace
}  // namespace kestrune
