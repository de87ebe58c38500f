// The program's folders: one numbered lookup for every part of the program, and the choice of the program,
// data and base folders at start-up. Works with no main window (the screen-saver modes use it).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kestrune {

using FolderId = std::int32_t;

// Folder ids of GetFolder.
namespace folder_id {
inline constexpr FolderId ProgramFile = -1;  // the folder of the running program file
inline constexpr FolderId Program = 0;
inline constexpr FolderId Cache = 3;
inline constexpr FolderId Data = 4;
inline constexpr FolderId Current = 5;
inline constexpr FolderId Samples = 7;
inline constexpr FolderId Windows = 8;
inline constexpr FolderId Temporary = 9;
inline constexpr FolderId Collections = 10;  // created by the lookup when missing
inline constexpr FolderId LatestPhotos = 12;
inline constexpr FolderId KestruneInstall = 13;
inline constexpr FolderId System = 14;
inline constexpr FolderId Transfer = 17;  // the communications module's transfer folder
inline constexpr FolderId TransferTemp = 18;
}  // namespace folder_id

// The program-wide folders fixed once per process; each ends in a backslash.
struct AppFolders {
  std::string programFolder;  // where the program's files are installed
  std::string dataFolder;     // where the program writes its own files
  std::string baseFolder;     // parent of cache and transfer folders without an application-data folder
  std::string appName;        // the application name, used as a folder name
};

void SetAppFolders(AppFolders folders);
AppFolders CurrentAppFolders();

// What the choice of the folders starts from.
struct FolderChoiceInputs {
  std::string programFile;           // full path of the program file
  std::string appName;
  std::string defaultInstallFolder;  // identity string 14
  std::string krPath;                // the setting KRPath, for a start under a screen-saver file name
  std::string appDataFolder;         // the user's application-data folder, empty when there is none
  std::string tempFolder;
  std::function<bool(const std::string&)> isReadOnly;  // the read-only test; IsReadOnlyFile when empty
};

// Program folder: the program file's folder for an ".EXE", else KRPath, else the default installation
// folder. Data folder: the application-data folder + "Zelvo\" + name, or the program folder; the program
// folder when it cannot be created; when read-only, the installation folder (or the temporary folder), with
// the temporary folder as base.
AppFolders ChooseAppFolders(const FolderChoiceInputs& inputs);

// What a folder lookup reads besides the fixed folders.
struct FolderLookup {
  AppFolders folders;
  std::string programFile;
  std::string appDataFolder;  // read afresh for every lookup of the cache, collections and transfer folders
};

// Sets path to the folder of the id (ending in a backslash) and returns true; any other id leaves path as
// it was and returns false.
bool FolderPath(FolderId id, const FolderLookup& lookup, std::string& path);

// FolderPath with the program-wide folders, the running program and the current application-data folder.
void GetFolder(FolderId id, std::string& path);

// A value of HKEY_CURRENT_USER "Software\Microsoft\Windows\CurrentVersion\Explorer\Shell Folders" (the key
// is never created); for "APPDATA" the shell's own answer while the registry has none; else empty when the
// key or value is missing.
std::string GetShellFolder(const std::string& name);
// The Windows folder, or the system folder.
std::string GetWindowsOrSystemDir(bool system);
// The drive of the program file with a backslash ("D:\", or "\\server\share\").
std::string GetExeDrive();

// The full path of the running program file.
std::string ProgramFile();
// Whether the program file's extension is ".EXE" in any case (else it runs under a screen-saver name).
bool IsExeProgramFile(const std::string& programFile);

}  // namespace kestrune
