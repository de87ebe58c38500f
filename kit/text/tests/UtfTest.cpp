// Conversions checked against real Win32 calls: what Widen produces must name the same file that
// Windows reports back through the W functions.
#include "kit/text/Utf.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

namespace {

// One known text in both encodings; `what` names the case in the SCOPED_TRACE of a failure.
struct Sample {
  const char* what;
  std::string utf8;
  std::wstring utf16;
};

// Each pair must convert exactly both ways. The embedded NUL case is built with explicit lengths
// so the byte after the NUL is kept and converted.
const std::vector<Sample> kSamples = {
    {"empty", "", L""},
    {"ascii", "IMG_0001.JPG", L"IMG_0001.JPG"},
    {"latin", "\xC3\xA9t\xC3\xA9 \xC3\xA0 Z\xC3\xBCrich", L"\u00E9t\u00E9 \u00E0 Z\u00FCrich"},
    {"cjk", "\xE5\x86\x99\xE7\x9C\x9F", L"\u5199\u771F"},
    {"astral", "\xF0\x9F\x93\xB7", L"\xD83D\xDCF7"},  // camera emoji: a surrogate pair
    {"embedded nul", std::string("a\0b", 3), std::wstring(L"a\0b", 3)},
};

// Widen and Narrow must each give the other's input back unchanged, and every UTF-8 sample must
// pass IsValidUtf8.
TEST(Utf, RoundTripsValidText) {
  for (const auto& s : kSamples) {
    SCOPED_TRACE(s.what);
    EXPECT_EQ(kit::Widen(s.utf8), s.utf16);
    EXPECT_EQ(kit::Narrow(s.utf16), s.utf8);
    EXPECT_TRUE(kit::IsValidUtf8(s.utf8));
  }
}

// Each case keeps a plain 'a' before and 'z' after the bad bytes. The check is that the neighbours
// survive and at least one U+FFFD appears. For example, "a\xC0\xAFz" gives four units: C0 is never
// a lead byte and AF is a lone continuation, so each becomes its own U+FFFD.
TEST(Utf, InvalidInputBecomesReplacementCharacter) {
  const struct {
    const char* what;
    std::string bytes;
  } bad[] = {
      {"lone continuation", "a\x80z"},
      {"truncated sequence", "a\xE2\x82z"},
      {"overlong slash", "a\xC0\xAFz"},
      {"encoded surrogate", "a\xED\xA0\x80z"},
      {"beyond U+10FFFF", "a\xF4\x90\x80\x80z"},
      {"latin-1 byte", "a caf\xE9z"},
  };
  // A size of at least 3 with 'a' in front and 'z' at the back shows that the replacement did not
  // eat the following ASCII byte.
  for (const auto& b : bad) {
    SCOPED_TRACE(b.what);
    EXPECT_FALSE(kit::IsValidUtf8(b.bytes));
    const std::wstring w = kit::Widen(b.bytes);
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w.front(), L'a');
    EXPECT_EQ(w.back(), L'z');
    EXPECT_NE(w.find(L'\uFFFD'), std::wstring::npos);
  }
  // The byte after an ill-formed part is read afresh, not swallowed.
  EXPECT_EQ(kit::Widen("\xE9z\xC3"), std::wstring(L"\uFFFDz\uFFFD"));
}

// A high surrogate followed by 'z', and a low surrogate with nothing before it, are both unpaired.
// Each becomes the three UTF-8 bytes of U+FFFD.
TEST(Utf, UnpairedSurrogateNarrowsToReplacementCharacter) {
  EXPECT_EQ(kit::Narrow(std::wstring(L"a\xD800z")), "a\xEF\xBF\xBDz");
  EXPECT_EQ(kit::Narrow(std::wstring(L"a\xDC00")), "a\xEF\xBF\xBD");
}

// A scratch folder under the temporary folder, removed with everything in it.
class TempFolder {
 public:
  // GetTempPathW returns a folder ending in a backslash, so the name is appended directly. The
  // process id keeps concurrent test runs apart.
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    path_ = std::wstring(base) + L"kit-utf-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  // RemoveDirectoryW only succeeds on an empty folder, so the files are deleted first. Names
  // starting with '.' skip the "." and ".." entries.
  ~TempFolder() {
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW((path_ + L"\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        if (fd.cFileName[0] != L'.') DeleteFileW((path_ + L"\\" + fd.cFileName).c_str());
      } while (FindNextFileW(h, &fd));
      FindClose(h);
    }
    RemoveDirectoryW(path_.c_str());
  }
  std::string utf8() const { return kit::Narrow(path_); }

 private:
  std::wstring path_;
};

// CREATE_NEW fails if the file already exists. A failed ASSERT here returns from this helper only,
// not from the calling test.
void WriteFileUtf8Name(const std::string& path, const std::string& content) {
  HANDLE h = CreateFileW(kit::Widen(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE) << "error " << GetLastError() << " for " << path;
  DWORD written = 0;
  WriteFile(h, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
  CloseHandle(h);
  ASSERT_EQ(written, content.size());
}

// A single ReadFile of at most 256 bytes is enough for the short contents these tests write. The
// "<open failed>" text makes a failed open show up as a mismatch in EXPECT_EQ.
std::string ReadFileUtf8Name(const std::string& path) {
  HANDLE h = CreateFileW(kit::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return "<open failed>";
  char buf[256];
  DWORD got = 0;
  ReadFile(h, buf, sizeof buf, &got, nullptr);
  CloseHandle(h);
  return std::string(buf, got);
}

// The name makes the round trip UTF-8 to Win32 through Widen, and back through Narrow from
// FindFirstFileW. It must match byte for byte.
TEST(Utf, NonAsciiFileNameIsCreatedFoundAndRead) {
  TempFolder dir;
  const std::string name = "Ferien \xC3\xA9t\xC3\xA9 \xE5\x86\x99\xE7\x9C\x9F.jpg";
  WriteFileUtf8Name(dir.utf8() + "\\" + name, "photo bytes");

  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(kit::Widen(dir.utf8() + "\\*.jpg").c_str(), &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  FindClose(h);
  EXPECT_EQ(kit::Narrow(fd.cFileName), name);
  EXPECT_EQ(ReadFileUtf8Name(dir.utf8() + "\\" + name), "photo bytes");
}

// Leaf length works out as 1 + (MAX_PATH - 1 - prefix - 5) + 4. With a 40-unit prefix that gives
// 215 x's and a 220-unit leaf: 40 + 220 = 259 = MAX_PATH - 1.
TEST(Utf, PathJustBelowMaxPathWorks) {
  TempFolder dir;
  const std::wstring prefix = kit::Widen(dir.utf8()) + L"\\";
  // This guarantees the count of 'x' characters is not negative.
  ASSERT_LT(prefix.size() + 5, static_cast<size_t>(MAX_PATH));
  // Fill up to MAX_PATH - 1 UTF-16 units, the longest plain Win32 path; the host file system limits a
  // name to 255 bytes, so only the first character needs two.
  std::wstring leaf = L"\u00E9" + std::wstring(MAX_PATH - 1 - prefix.size() - 5, L'x') + L".jpg";
  const std::string path = kit::Narrow(prefix + leaf);
  ASSERT_EQ(kit::Widen(path).size(), static_cast<size_t>(MAX_PATH - 1));
  WriteFileUtf8Name(path, "near the limit");
  EXPECT_EQ(ReadFileUtf8Name(path), "near the limit");
}

}  // namespace
