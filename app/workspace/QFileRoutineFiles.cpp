// File, folder and drive routines of QFileRoutine: existence, dates, attributes, copies, folders, listings,
// drives, text lines and the browser.
#include "app/workspace/QFileRoutine.h"

#include "app/workspace/UserMessage.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/WholeFile.h"

#include <shellapi.h>

#include <span>
#include <stdexcept>

namespace kestrune {
namespace {

// Switches the system's critical-error boxes off for this thread, so a drive without a medium answers
// plainly instead of asking the user to insert one.
class CriticalErrorBoxesOff {
 public:
  // With SEM_FAILCRITICALERRORS a missing medium makes the call fail with an error instead of
  // showing a box; the previous mode is kept for the destructor.
  CriticalErrorBoxesOff() { SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_); }
  ~CriticalErrorBoxesOff() { SetThreadErrorMode(previous_, nullptr); }
  // A copy would restore the saved mode twice.
  CriticalErrorBoxesOff(const CriticalErrorBoxesOff&) = delete;
  CriticalErrorBoxesOff& operator=(const CriticalErrorBoxesOff&) = delete;

 private:
  DWORD previous_ = 0;
};

DWORD AttributesOf(const std::string& path) {
  // An empty path reports no file without calling the system.
  if (path.empty()) return INVALID_FILE_ATTRIBUTES;
  return GetFileAttributesW(kit::Widen(path).c_str());
}

bool FileData(const std::string& path, WIN32_FILE_ATTRIBUTE_DATA& data) {
  return !path.empty() && GetFileAttributesExW(kit::Widen(path).c_str(), GetFileExInfoStandard, &data);
}

std::uint64_t SizeOf(const WIN32_FILE_ATTRIBUTE_DATA& data) {
  // The system gives the size as two 32-bit halves.
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// The root of a path's drive: "X:\" for a drive letter, "\\server\share\" for a network path, else the
// path's first three characters.
std::string DriveRootOf(const std::string& path) {
  const std::string drive = DriveOfPath(path);
  // "C:\x" gives "C:\", "\\srv\share\x" gives "\\srv\share\", and a relative "abc\x" gives "abc".
  return drive.empty() ? path.substr(0, 3) : drive + '\\';
}

bool IsDotEntry(const wchar_t* name) {
  // Only "." and ".." are skipped; names such as "..." or ".x" are real entries.
  return name[0] == L'.' && (name[1] == L'\0' || (name[1] == L'.' && name[2] == L'\0'));
}

// Creates every missing folder of the path; the caller checks the result by existence.
void CreateFolderChain(const std::wstring& path) {
  // Each prefix that ends before a slash is created in turn, from the top down, so "C:\a\b" tries
  // "C:", "C:\a" and then the whole path. Failures, such as for folders that already exist, are
  // ignored.
  for (std::size_t i = 1; i < path.size(); ++i)
    if (path[i] == L'\\' || path[i] == L'/') CreateDirectoryW(path.substr(0, i).c_str(), nullptr);
  CreateDirectoryW(path.c_str(), nullptr);
}

}  // namespace

std::string GetTempFolder() {
  wchar_t buf[MAX_PATH + 1];
  const DWORD n = GetTempPathW(MAX_PATH + 1, buf);
  // A result above MAX_PATH is the buffer size needed, not a path, so it counts as a failure, as 0
  // does.
  if (n == 0 || n > MAX_PATH) return {};
  return kit::Narrow(std::wstring_view(buf, n));
}

bool DirectoryExistsSafe(const std::string& path) {
  // The object is made first so that the query runs with the boxes off and the mode is restored on
  // every return.
  CriticalErrorBoxesOff quiet;
  const DWORD attrs = AttributesOf(path);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExistsSafe(const std::string& path) {
  CriticalErrorBoxesOff quiet;
  const DWORD attrs = AttributesOf(path);
  // A path that exists as a folder gives false, just as a file gives false in DirectoryExistsSafe.
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

TDateTime FileDateSafe(const std::string& path) {
  CriticalErrorBoxesOff quiet;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!FileData(path, data)) return 0;
  // Local time through the file-system date format, which keeps two-second steps.
  FILETIME local;
  WORD dosDate = 0;
  WORD dosTime = 0;
  FILETIME stepped;
  // Any step can fail, for instance for a time that the file-system date format cannot hold, and
  // any failure gives 0.
  if (!FileTimeToLocalFileTime(&data.ftLastWriteTime, &local) || !FileTimeToDosDateTime(&local, &dosDate, &dosTime) ||
      !DosDateTimeToFileTime(dosDate, dosTime, &stepped))
    return 0;
  return DateTimeFromFileTime(stepped);
}

TDateTime FileCreationDate(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  FILETIME local;
  SYSTEMTIME st;
  // The final slash is removed first, so a folder given as "C:\p\" is looked up as "C:\p".
  if (!FileData(RemoveTrailingSlash(path), data) || !FileTimeToLocalFileTime(&data.ftCreationTime, &local) ||
      !FileTimeToSystemTime(&local, &st))
    return 0;
  // Dropping the milliseconds leaves whole seconds.
  st.wMilliseconds = 0;
  return DateTimeFromSystemTime(st);
}

bool IsReadOnlyFile(const std::string& path) {
  const DWORD attrs = AttributesOf(path);
  return attrs != INVALID_FILE_ATTRIBUTES && (attrs & FILE_ATTRIBUTE_READONLY) != 0;
}

bool ClearReadOnly(const std::string& path) {
  const DWORD attrs = AttributesOf(path);
  if (attrs == INVALID_FILE_ATTRIBUTES) return false;
  // Only read-only is cleared. Each DWORD & bit test becomes a bool, so hidden, system and archive
  // stay as they were.
  return SetFileAttribs(path, false, attrs & FILE_ATTRIBUTE_HIDDEN, attrs & FILE_ATTRIBUTE_SYSTEM,
                        attrs & FILE_ATTRIBUTE_ARCHIVE);
}

bool SetFileAttribs(const std::string& path, bool readOnly, bool hidden, bool system, bool archive) {
  const DWORD attrs = AttributesOf(path);
  if (attrs == INVALID_FILE_ATTRIBUTES) return false;
  // Sets the bit when on and clears it when off, leaving the other bits of value as they are.
  const auto with = [](DWORD value, DWORD bit, bool on) { return on ? value | bit : value & ~bit; };
  DWORD wanted = attrs;
  wanted = with(wanted, FILE_ATTRIBUTE_READONLY, readOnly);
  wanted = with(wanted, FILE_ATTRIBUTE_HIDDEN, hidden);
  wanted = with(wanted, FILE_ATTRIBUTE_SYSTEM, system);
  wanted = with(wanted, FILE_ATTRIBUTE_ARCHIVE, archive);
  if (wanted == attrs) return true;
  // Bits outside the four are passed back as read. When no bits are left at all,
  // FILE_ATTRIBUTE_NORMAL is passed, the value for no attributes.
  return SetFileAttributesW(kit::Widen(path).c_str(), wanted == 0 ? FILE_ATTRIBUTE_NORMAL : wanted) != 0;
}

bool CopyFileVerified(const std::string& source, const std::string& target) {
  const std::wstring from = kit::Widen(source);
  const std::wstring to = kit::Widen(target);
  // FALSE lets the copy overwrite an existing target.
  if (!CopyFileW(from.c_str(), to.c_str(), FALSE)) return false;
  WIN32_FILE_ATTRIBUTE_DATA a;
  WIN32_FILE_ATTRIBUTE_DATA b;
  // A target or source whose size cannot be read also counts as a mismatch, and the target is
  // deleted.
  if (FileData(source, a) && FileData(target, b) && SizeOf(a) == SizeOf(b)) return true;
  DeleteFileW(to.c_str());
  return false;
}

bool CreateFolder(const std::string& path, bool ask, bool reportError) {
  // Paths of 3 characters or fewer, such as "C:\" or "C:", are refused before any test or
  // question.
  if (path.size() <= 3) return false;
  if (DirectoryExistsSafe(path)) return true;
  if (ask && ShowMessageBox("The folder, " + path + " does not exist.  Would you like to create it?",
                            MB_OKCANCEL | MB_ICONINFORMATION) != IDOK)
    return false;
  CreateFolderChain(kit::Widen(path));
  // Success is judged only by whether the folder exists afterwards, whichever calls of the chain
  // failed.
  if (DirectoryExistsSafe(path)) return true;
  if (reportError)
    ShowMessageBox("An error was encountered while creating the folder, " + path, MB_OK | MB_ICONWARNING);
  return false;
}

bool DeleteMatchingFiles(const std::string& folder, const std::string& mask) {
  if (folder.empty() || mask.empty()) throw std::invalid_argument("DeleteMatchingFiles needs a folder and a mask");
  const std::string base = AddTrailingSlash(folder);
  WIN32_FIND_DATAW found;
  kit::UniqueFind find(FindFirstFileW(kit::Widen(base + mask).c_str(), &found));
  // When nothing matches, the search fails with ERROR_FILE_NOT_FOUND, which counts as success. Any
  // other failure, such as a missing folder, gives false.
  if (!find) return GetLastError() == ERROR_FILE_NOT_FOUND;  // nothing matches: nothing to delete
  do {
    // Folders that match the mask are left alone. True means the search ran, whatever each
    // DeleteFileW returned.
    if (IsDotEntry(found.cFileName) || (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
    DeleteFileW((kit::Widen(base) + found.cFileName).c_str());
  } while (FindNextFileW(find.get(), &found));
  return true;
}

std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view masks, bool withPath) {
  std::vector<std::string> names;
  const std::string base = AddTrailingSlash(folder);
  WIN32_FIND_DATAW found;
  // The search lists every entry with "*" and then filters through MatchesExtensionList, so
  // folders whose names match are included too. A folder that cannot be searched gives an empty
  // list.
  kit::UniqueFind find(FindFirstFileW(kit::Widen(base + "*").c_str(), &found));
  if (!find) return names;
  do {
    if (IsDotEntry(found.cFileName)) continue;
    const std::string name = kit::Narrow(found.cFileName);
    if (MatchesExtensionList(name, masks)) names.push_back(withPath ? base + name : name);
  } while (FindNextFileW(find.get(), &found));
  return names;
}

bool ListFilesToListBox(HWND listBox, const std::string& folder, std::string_view masks, bool withPath) {
  // The list is emptied first, so a missing folder leaves it empty.
  SendMessageW(listBox, LB_RESETCONTENT, 0, 0);
  if (!DirectoryExistsSafe(folder)) {
    ShowMessageBox("Kestrune was unable to change to the directory, " + folder + ".", MB_OK | MB_ICONINFORMATION);
    return false;
  }
  for (const std::string& name : ListMatchingFiles(folder, masks, withPath))
    SendMessageW(listBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(kit::Widen(name).c_str()));
  return true;
}

bool IsRemovableOrAbsentDrive(const std::string& path) {
  if (path.empty()) return false;
  const UINT type = GetDriveTypeW(kit::Widen(DriveRootOf(path)).c_str());
  // The system gives DRIVE_NO_ROOT_DIR for a root that does not exist.
  return type == DRIVE_NO_ROOT_DIR || type == DRIVE_CDROM || type == DRIVE_REMOVABLE;
}

std::int64_t DiskFreeBytes(char driveLetter) {
  CriticalErrorBoxesOff quiet;
  // The unsigned char cast keeps a byte above 0x7F from becoming a negative wide character; the
  // root has the form "X:\".
  const std::wstring root = {static_cast<wchar_t>(static_cast<unsigned char>(driveLetter)), L':', L'\\'};
  ULARGE_INTEGER available;
  ULARGE_INTEGER total;
  ULARGE_INTEGER totalFree;
  if (!GetDiskFreeSpaceExW(root.c_str(), &available, &total, &totalFree)) return -1;
  // totalFree counts all free bytes on the drive, while available holds only what this user may
  // use under quotas.
  return static_cast<std::int64_t>(totalFree.QuadPart);
}

bool WriteLineToFile(const std::string& fileName, std::string_view line, bool overwrite) {
  const std::string text = std::string(line) + "\r\n";
  if (overwrite) {
    // A file started afresh replaces the old one only once the new one is whole.
    try {
      kit::WriteFileReplacing(fileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }
  // FILE_APPEND_DATA puts each write at the end of the file, and OPEN_ALWAYS creates the file when
  // it is missing. The sharing flags let other handles keep reading and writing it.
  kit::UniqueFile file(CreateFileW(kit::Widen(fileName).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  DWORD written = 0;
  // A write that stores fewer bytes than the line holds counts as a failure.
  return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) &&
         written == text.size();
}

bool IsWebAddress(std::string_view address) {
  std::string_view rest;
  // Compares the start without regard to case for ASCII letters only, and on a match keeps the
  // text after the scheme in rest.
  const auto startsWith = [&](std::string_view scheme) {
    if (address.size() < scheme.size()) return false;
    for (std::size_t i = 0; i < scheme.size(); ++i) {
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    rest = address.substr(scheme.size());
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  // Blanks, control characters and quotes could split the address into further arguments of the browser.
  for (char c : address)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '"') return false;
  const std::size_t hostEnd = rest.find_first_of("/?#");
  return hostEnd != 0 && !rest.empty();
}

bool OpenInBrowser(HWND owner, const std::string& address) {
  if (IsWebAddress(address)) {
    const std::wstring url = kit::Widen(address);
    const auto result = reinterpret_cast<INT_PTR>(ShellExecuteW(owner, L"open", url.c_str(), nullptr, nullptr,
                                                                SW_SHOWMAXIMIZED));
    // ShellExecuteW returns a value above 32 on success. A refused address and a failed launch
    // both lead to the same message.
    if (result > 32) return true;
  }
  ShowMessageBox("Error encountered launching browser", MB_OK | MB_ICONWARNING);
  return false;
}

}  // namespace kestrune
