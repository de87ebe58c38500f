// Folder lookup and start-up folder choice.
#include "app/AppFolders.h"

#include "app/workspace/QFileRoutine.h"
#include "app/workspace/Qroutine.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <windows.h>
#include <shlobj.h>

#include <mutex>
#include <vector>

namespace kestrune {
namespace {

// Guards gFolders. SetAppFolders and CurrentAppFolders both take it, and readers get a copy by
// value, so a lookup never sees a half-assigned set of folders.
std::mutex gFoldersMutex;
// Holds empty strings until SetAppFolders runs. A lookup made before then builds paths from empty
// folders; for example, the samples folder becomes "Samples\".
AppFolders gFolders;

// A folder of the user's application-data folder, or of the fallback folder without one.
std::string UserFolder(const FolderLookup& lookup, const std::string& fallback, const std::string& name) {
  // With no application-data folder, name goes under fallback, which ends in a backslash like
  // every AppFolders folder. For example, baseFolder "D:\Tmp\" and "Cache" give "D:\Tmp\Cache\".
  if (lookup.appDataFolder.empty()) return fallback + name + "\\";
  // For example, "C:\AppData", app name "Kestrune" and "Cache" give
  // "C:\AppData\Zelvo\Kestrune\Cache\". This is the same layout ChooseAppFolders uses for its data
  // folder.
  return AddTrailingSlash(lookup.appDataFolder) + "Zelvo\\" + lookup.folders.appName + "\\" + name + "\\";
}

// A value of the shell's folder list in the registry; empty when the key or value is missing.
std::string ShellFolderValue(const std::string& name) {
  kit::UniqueRegKey key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders", 0,
                    KEY_READ, key.put()) != ERROR_SUCCESS)
    return {};
  const std::wstring value = kit::Widen(name);
  DWORD bytes = 0;
  // The first call passes no buffer and only learns the size of the value in bytes, terminator
  // included.
  if (RegGetValueW(key.get(), nullptr, value.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, nullptr,
                   &bytes) != ERROR_SUCCESS)
    return {};
  // The buffer is sized from that byte count plus one spare character, all zeros.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  // The second call is told the whole buffer's size in bytes, spare character included.
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegGetValueW(key.get(), nullptr, value.c_str(), RRF_RT_REG_SZ | RRF_RT_REG_EXPAND_SZ, nullptr, text.data(),
                   &bytes) != ERROR_SUCCESS)
    return {};
  // The byte count covered the terminating null, so the text is cut at the first null.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return kit::Narrow(text);
}

}  // namespace

void SetAppFolders(AppFolders folders) {
  std::lock_guard lock(gFoldersMutex);
  gFolders = std::move(folders);
}

AppFolders CurrentAppFolders() {
  std::lock_guard lock(gFoldersMutex);
  return gFolders;
}

std::string ProgramFile() {
  // The buffer starts at MAX_PATH characters and doubles after each truncation (260, 520, 1040,
  // ...) until the path fits.
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(nullptr, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    // A truncated path fills the buffer and returns its size, so only a count below the size means
    // the whole path was copied.
    if (n < buf.size()) return kit::Narrow(std::wstring_view(buf.data(), n));
    buf.resize(buf.size() * 2);
  }
}

// For example, "C:\Apps\Kr.EXE" and "kr.exe" pass, while a ".scr" name does not.
bool IsExeProgramFile(const std::string& programFile) { return UpperText(FileExtOf(programFile)) == ".EXE"; }

AppFolders ChooseAppFolders(const FolderChoiceInputs& in) {
  AppFolders out;
  out.appName = in.appName;
  // Under a screen-saver name the program file does not lie in the installation, so KRPath or the
  // default installation folder stands in.
  if (IsExeProgramFile(in.programFile))
    out.programFolder = FolderOfPath(in.programFile);
  else if (!in.krPath.empty())
    out.programFolder = AddTrailingSlash(in.krPath);
  else
    out.programFolder = AddTrailingSlash(in.defaultInstallFolder);

  std::string candidate = in.appDataFolder.empty()
                              ? out.programFolder
                              : AddTrailingSlash(in.appDataFolder) + "Zelvo\\" + in.appName + "\\";
  const std::string temp = AddTrailingSlash(in.tempFolder);
  // A missing candidate is created. If that fails, the program folder takes its place, and the
  // read-only test below then decides for it.
  if (!DirectoryExistsSafe(candidate) && !CreateFolder(candidate, false, false)) candidate = out.programFolder;

  // The caller's test replaces IsReadOnlyFile when given, so the choice can be made without
  // touching real folders.
  const bool readOnly = in.isReadOnly ? in.isReadOnly(candidate) : IsReadOnlyFile(candidate);
  if (readOnly) {
    const std::string install = AddTrailingSlash(in.defaultInstallFolder);
    // Data goes to the installation folder when it exists or can be created, else to the temporary
    // folder. The cache and transfer base is the temporary folder either way.
    out.dataFolder = DirectoryExistsSafe(install) || CreateFolder(install, false, false) ? install : temp;
    out.baseFolder = temp;
  } else {
    out.dataFolder = candidate;
    out.baseFolder = candidate;
  }
  return out;
}

bool FolderPath(FolderId id, const FolderLookup& lookup, std::string& path) {
  const AppFolders& f = lookup.folders;
  std::string result;
  switch (id) {
    case folder_id::ProgramFile: result = FolderOfPath(lookup.programFile); break;
    case folder_id::Program: result = f.programFolder; break;
    case folder_id::Cache: result = UserFolder(lookup, f.baseFolder, "Cache"); break;
    case folder_id::Data: result = f.dataFolder; break;
    case folder_id::Current: {
      wchar_t buf[MAX_PATH + 1];
      // The buffer holds MAX_PATH characters plus the null. A longer current folder makes the call
      // return the size it needs, which is above MAX_PATH, and the result is then empty.
      const DWORD n = GetCurrentDirectoryW(MAX_PATH + 1, buf);
      result = n > 0 && n <= MAX_PATH ? kit::Narrow(std::wstring_view(buf, n)) : std::string();
      break;
    }
    case folder_id::Samples: result = f.programFolder + "Samples\\"; break;
    case folder_id::Windows: result = GetWindowsOrSystemDir(false); break;
    case folder_id::Temporary: result = GetTempFolder(); break;
    case folder_id::Collections:
      result = UserFolder(lookup, f.dataFolder, "Collections");
      if (!DirectoryExistsSafe(result)) CreateFolder(result, false, false);
      break;
    // The root of the program file's drive, e.g. "D:\Latest Photos", with its backslash added
    // below.
    case folder_id::LatestPhotos: result = AddTrailingSlash(DriveOfPath(lookup.programFile)) + "Latest Photos"; break;
    case folder_id::KestruneInstall:
      result = AddTrailingSlash(DriveOfPath(lookup.programFile)) + "KestruneInstall";
      break;
    case folder_id::System: result = GetWindowsOrSystemDir(true); break;
    case folder_id::Transfer: result = UserFolder(lookup, f.baseFolder, "ZVCOMM"); break;
    // The closing backslash comes from the step below, giving "...\ZVCOMM\ZVCTemp\".
    case folder_id::TransferTemp: result = UserFolder(lookup, f.baseFolder, "ZVCOMM") + "ZVCTemp"; break;
    default: return false;
  }
  // The one step shared by every known id, so each case may build its result with or without a
  // final backslash.
  path = AddTrailingSlash(result);
  return true;
}

void GetFolder(FolderId id, std::string& path) {
  FolderLookup lookup{CurrentAppFolders(), ProgramFile(), {}};
  // Only the ids built by UserFolder need the application-data folder. It is read from the
  // registry on each such call, and the other ids skip that read.
  if (id == folder_id::Cache || id == folder_id::Collections || id == folder_id::Transfer ||
      id == folder_id::TransferTemp)
    lookup.appDataFolder = GetShellFolder("APPDATA");
  // The return value is dropped, so an unknown id leaves path as the caller passed it.
  FolderPath(id, lookup, path);
}

std::string GetShellFolder(const std::string& name) {
  std::string folder = ShellFolderValue(name);
  // The shell writes its registry copy of a folder when it first hands that folder out; before that (in a
  // fresh profile) the shell is asked itself.
  if (folder.empty() && UpperText(name) == "APPDATA") {
    wchar_t buf[MAX_PATH];
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, buf))) folder = kit::Narrow(buf);
  }
  return folder;
}

std::string GetWindowsOrSystemDir(bool system) {
  wchar_t buf[261];
  // Both calls return the size they need when 261 characters are too few, so only a count from 1
  // to 260 is a complete path; 0 means failure.
  const UINT n = system ? GetSystemDirectoryW(buf, 261) : GetWindowsDirectoryW(buf, 261);
  return n > 0 && n < 261 ? kit::Narrow(std::wstring_view(buf, n)) : std::string();
}

std::string GetExeDrive() { return AddTrailingSlash(DriveOfPath(ProgramFile())); }

}  // namespace kestrune
