// Path and file-name routines, unique names and size texts.
#include "app/workspace/QFileRoutine.h"

#include "app/workspace/LocaleFormats.h"
#include "app/workspace/Qroutine.h"
#include "app/workspace/UserMessage.h"
#include "kit/text/Utf.h"

#include <cstdio>
#include <vector>

namespace kestrune {
namespace {

// The same characters, in this order, that HasInvalidFileNameChars lists in its message.
constexpr std::string_view kInvalidFileNameChars = "\\/:*?\"<>|";
// The highest number UniqueFileNameEx and UniqueFolderName try; at this number the candidate is
// returned whether or not it exists.
constexpr int kUniqueNameLimit = 20000000;

// Every byte up to the space counts as blank, control characters included. UTF-8 sequence bytes
// are 0x80 and up, so the unsigned cast keeps them from counting as blank.
bool IsBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

bool IsSlash(char c) { return c == '\\' || c == '/'; }

// Offset just past the folder part (after the last \, / or :).
std::size_t NameStart(std::string_view path) {
  // The colon counts too, so "C:photo.jpg" gives the name "photo.jpg".
  const std::size_t at = path.find_last_of("\\/:");
  return at == std::string_view::npos ? 0 : at + 1;
}

// Pads with blanks, not zeros, so 7 at width 3 gives "  7". A longer number is kept whole, and
// 1000 stays "1000".
std::string LeftPaddedNumber(int n, std::size_t width) {
  std::string digits = std::to_string(n);
  if (digits.size() < width) digits.insert(0, width - digits.size(), ' ');
  return digits;
}

}  // namespace

std::string AddTrailingSlash(std::string_view path) {
  const std::string_view t = Trimmed(path);
  // The trimmed text is returned even when nothing is added; an empty path stays empty and does
  // not become "\".
  if (t.empty() || IsSlash(t.back())) return std::string(t);
  return std::string(t) + '\\';
}

std::string RemoveTrailingSlash(std::string_view path) {
  std::string_view t = Trimmed(path);
  // Only one slash is removed: "C:\" becomes "C:" and "a\\" becomes "a\".
  if (!t.empty() && IsSlash(t.back())) t.remove_suffix(1);
  return std::string(t);
}

std::string FileNameOf(std::string_view path) { return std::string(path.substr(NameStart(path))); }

std::string FileExtOf(std::string_view path) {
  const std::string_view name = path.substr(NameStart(path));
  // The search runs on the name only, so a dot in a folder ("a.b\file") gives no extension.
  // "x.tar.gz" gives ".gz" and ".hidden" gives ".hidden".
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos ? std::string() : std::string(name.substr(dot));
}

std::string FolderOfPath(std::string_view path) {
  // Unlike NameStart, this does not treat the colon as a separator, so "C:photo.jpg" has no folder
  // part.
  const std::size_t at = path.find_last_of("\\/");
  return at == std::string_view::npos ? std::string() : std::string(path.substr(0, at + 1));
}

std::string DriveOfPath(std::string_view path) {
  if (path.size() >= 2 && path[1] == ':') return std::string(path.substr(0, 2));
  // For "\\server\share\dir" the first search finds the slash after server and the second the
  // slash after share, which gives "\\server\share". With fewer slashes the whole path is the
  // drive.
  if (path.size() >= 2 && IsSlash(path[0]) && IsSlash(path[1])) {
    std::size_t end = path.find_first_of("\\/", 2);
    if (end != std::string_view::npos) end = path.find_first_of("\\/", end + 1);
    return std::string(end == std::string_view::npos ? path : path.substr(0, end));
  }
  return {};
}

std::string LastPathPart(std::string_view path) {
  const std::string part = FileNameOf(RemoveTrailingSlash(path));
  // A drive root trims to "C:", and its name part after the colon is empty, so "C:\" comes back
  // unchanged.
  return part.empty() ? std::string(path) : part;
}

std::string FileNameWithoutExt(std::string_view path) {
  const std::string name = FileNameOf(path);
  const std::size_t dot = name.rfind('.');
  // rfind keeps the inner dots, so "a.b.jpg" gives "a.b".
  return dot == std::string::npos ? name : name.substr(0, dot);
}

std::string GetShortPath(const std::string& path) {
  const std::wstring wide = kit::Widen(path);
  wchar_t buf[256];
  // The buffer holds 255 characters plus a terminator. A return of 255 or more is the size needed
  // rather than a result, so the path comes back unchanged, as it does on failure (0).
  const DWORD n = GetShortPathNameW(wide.c_str(), buf, 255);
  if (n == 0 || n >= 255) return path;
  return kit::Narrow(std::wstring_view(buf, n));
}

std::string ExpandToLongPath(const std::string& path) {
  const std::wstring wide = kit::Widen(path);
  // Asked with no buffer, the call gives the size including the terminator. The second call gives
  // the length without it, so got must be below need.
  DWORD need = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (need == 0) return path;
  std::wstring full(need, L'\0');
  const DWORD got = GetFullPathNameW(wide.c_str(), need, full.data(), nullptr);
  if (got == 0 || got >= need) return path;
  full.resize(got);
  // A final backslash is dropped except on a root such as "C:\", which keeps its three characters.
  if (full.size() > 3 && full.back() == L'\\') full.pop_back();
  // The system resolves every component, the drive root's children included.
  need = GetLongPathNameW(full.c_str(), nullptr, 0);
  if (need == 0) {
    const DWORD error = GetLastError();
    // Only a missing file or folder gives the empty result; any other error returns the caller's
    // path.
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? std::string() : path;
  }
  std::wstring longPath(need, L'\0');
  const DWORD n = GetLongPathNameW(full.c_str(), longPath.data(), need);
  if (n == 0 || n >= need) return path;
  longPath.resize(n);
  return kit::Narrow(longPath);
}

bool MatchesExtensionList(std::string_view fileName, std::string_view masks) {
  const std::string_view all = Trimmed(masks);
  // The shortcut tests the whole trimmed list, so "*.*;*.jpg" is instead matched mask by mask
  // below.
  if (all == "*.*" || all == "*.*;") return true;
  std::string ext = FileExtOf(fileName);
  // A name with no extension, or one ending in a dot, matches only the mask "*.aaa" or ".aaa".
  if (ext.empty() || ext == ".") ext = ".aaa";
  const std::string wanted = "*" + UpperText(ext);
  const std::string list = UpperText(masks);
  std::size_t from = 0;
  // The <= makes one more pass after a final ";", which gives an empty mask that never equals
  // wanted.
  while (from <= list.size()) {
    std::size_t end = list.find(';', from);
    if (end == std::string::npos) end = list.size();
    const std::string_view mask = Trimmed(std::string_view(list).substr(from, end - from));
    // Masks are literal, so "*.jp?" matches nothing. For "photo.Jpg" against "*.jpg; *.jpeg",
    // wanted is "*.JPG", which equals the first trimmed, upper-cased mask.
    if (mask == wanted || mask == std::string_view(wanted).substr(1)) return true;
    from = end + 1;
  }
  return false;
}

bool HasInvalidFileNameChars(std::string_view name, bool showMessage) {
  if (name.find_first_of(kInvalidFileNameChars) == std::string_view::npos) return false;
  if (showMessage) {
    std::string text = "A filename cannot contain any of the following characters:\r\n";
    for (std::size_t i = 0; i < kInvalidFileNameChars.size(); ++i) {
      // The message lists the characters separated by blanks.
      if (i > 0) text += ' ';
      text += kInvalidFileNameChars[i];
    }
    ShowMessageBox(text, MB_OK | MB_ICONINFORMATION);
  }
  return true;
}

std::string DateTimeToFileText(bool dots, TDateTime value) {
  std::string text = ShortDateLongTimeText(SystemTimeFromDateTime(value));
  // Only these three characters are replaced; the rest of the platform's text stays as it is.
  text = ReplaceText(std::move(text), ":", dots ? "." : "");
  text = ReplaceText(std::move(text), "/", dots ? "-" : "");
  return ReplaceText(std::move(text), " ", dots ? "_" : "");
}

std::string UniqueFileNameEx(const std::string& path, std::string separator, bool alwaysNumber) {
  // The separator is taken by value so that an empty one can be replaced here.
  if (separator.empty()) separator = "_";
  if (!alwaysNumber && !FileExistsSafe(path)) return path;
  // The folder comes from NameStart and the name from FileNameWithoutExt, so "C:\p\a.jpg" gives
  // the stem "C:\p\a_" and the extension ".jpg".
  const std::string stem = path.substr(0, NameStart(path)) + FileNameWithoutExt(path) + separator;
  const std::string ext = FileExtOf(path);
  std::string candidate;
  // Without alwaysNumber the path itself stands for 1, so the first candidate is "a_2.jpg". With
  // alwaysNumber, "a_  1.jpg" is tried even when "a.jpg" is free.
  for (int n = alwaysNumber ? 1 : 2;; ++n) {
    candidate = stem + (alwaysNumber ? LeftPaddedNumber(n, 3) : std::to_string(n)) + ext;
    if (!FileExistsSafe(candidate) || n >= kUniqueNameLimit) return candidate;
  }
}

std::string UniqueFileName(const std::string& path, const std::string& separator) {
  return UniqueFileNameEx(path, separator, false);
}

std::string UniqueFolderName(const std::string& base, std::string separator) {
  if (!DirectoryExistsSafe(base)) return base;
  std::string candidate;
  for (int n = 2;; ++n) {
    // There is no default separator here, so an empty one gives "base2", "base3" and so on.
    candidate = base + separator + std::to_string(n);
    if (!DirectoryExistsSafe(candidate) || n >= kUniqueNameLimit) return candidate;
  }
}

// The name keeps only the file's name, so "C:\p\a.jpg" becomes the temporary folder plus "a.jpg",
// or plus "a_2.jpg" when that name is taken.
std::string TempCopyName(const std::string& path) { return UniqueFileName(GetTempFolder() + FileNameOf(path), "_"); }

std::string FormatByteSize(std::int64_t bytes, int level) {
  const std::string number = std::to_string(bytes);
  const std::size_t digits = number.size();
  // Adding 512 rounds to the nearest kilobyte in the divisions by 1024.
  const std::int64_t rounded = bytes + 512;
  // Level 0 gives 0, so every size of at least 1048576 bytes is shown in megabytes.
  const unsigned megabyteLevel = static_cast<unsigned char>(6 * level);
  if (megabyteLevel < digits && bytes >= 1048576) {
    // The bounds are where the rounded value reaches 10485760 (10 MB) and where it stays at most
    // 2147483647. For example, 20000000 gives 20000512 / 1048576 = 19, so "19 MB".
    if (bytes >= 10485248 && bytes <= 2147483135) return std::to_string(rounded / 1048576) + " MB";
    char text[64];
    // Below 10 MB the text has two decimals: 5000000 gives 5000512 / 1048576 = 4.768..., printed
    // as "4.77", and the dot is then replaced by DecimalSeparator.
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(rounded) / 1048576.0);
    return ReplaceText(text, ".", DecimalSeparator()) + " MB";
  }
  // At level 1, 500000 has 6 digits, too few for megabytes (7) but more than 3, so it gives 500512
  // / 1024 = 488, shown as "488 KB".
  if (static_cast<std::size_t>(3 * level) < digits) return std::to_string(rounded / 1024) + " KB";
  std::string grouped = number;
  // A comma goes in before the last three digits, and a second one three digits further along once
  // the text is longer than seven: 1234567 becomes "1234,567" and then "1,234,567".
  if (grouped.size() > 3) grouped.insert(grouped.size() - 3, ",");
  if (grouped.size() > 7) grouped.insert(grouped.size() - 7, ",");
  return grouped + " bytes";
}

}  // namespace kestrune
