// Stateless routines for paths, file names, files, folders, drives, size texts and the browser, used by
// every part of the program. Paths are UTF-8 texts.
#pragma once

#include "app/workspace/DateTime.h"

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kestrune {

// ---- paths and names ----

// Blanks trimmed and a backslash added, unless empty or already ending in a backslash or "/".
std::string AddTrailingSlash(std::string_view path);
// Blanks trimmed and one final backslash or "/" removed.
std::string RemoveTrailingSlash(std::string_view path);
// The last component; the path itself for a drive such as "C:".
std::string LastPathPart(std::string_view path);
std::string FileNameWithoutExt(std::string_view path);
// The file name with its extension, without the folder.
std::string FileNameOf(std::string_view path);
// The extension with its dot ("" when the name has none).
std::string FileExtOf(std::string_view path);
// The folder part of a path with its final backslash or "/" (empty for a bare name).
std::string FolderOfPath(std::string_view path);
// The drive of a full path: "C:" or "\\server\share"; empty for anything else.
std::string DriveOfPath(std::string_view path);
// The short 8.3 form from the system, or the path itself when there is none.
std::string GetShortPath(const std::string& path);
// The full path with every component in its long form; empty when a component does not exist, the path
// itself on any other failure.
std::string ExpandToLongPath(const std::string& path);
// True for the masks "*.*" and "*.*;"; otherwise the file's extension (".aaa" for none) must be one of the
// ";"-separated masks ("*.jpg;*.jpeg;"), compared without regard to case.
bool MatchesExtensionList(std::string_view fileName, std::string_view masks);
// Whether the name holds any of \ / : * ? " < > |; with showMessage the user is told which are not allowed.
bool HasInvalidFileNameChars(std::string_view name, bool showMessage);
// The platform's date-time text made fit for a file name: with dots ":" becomes ".", "/" becomes "-" and
// blanks "_"; without, those three are removed.
std::string DateTimeToFileText(bool dots, TDateTime value);
// The first free name among path itself (unless alwaysNumber) and folder + name + separator + N + extension
// for N = 2, 3, ... (from 1, padded with blanks to three characters, with alwaysNumber). Separator "_" when
// empty.
std::string UniqueFileNameEx(const std::string& path, std::string separator, bool alwaysNumber);
std::string UniqueFileName(const std::string& path, const std::string& separator);
// base, or base + separator + N for N = 2, 3, ..., the first that is not a folder.
std::string UniqueFolderName(const std::string& base, std::string separator);
// A free name for a copy of the file in the temporary folder.
std::string TempCopyName(const std::string& path);

// ---- files, folders and drives ----

std::string GetTempFolder();
// Existence tests that give false for a drive without a medium instead of a system error box.
bool DirectoryExistsSafe(const std::string& path);
bool FileExistsSafe(const std::string& path);
// The last-write time as local date-time at the two-second resolution of file dates; 0 on failure.
TDateTime FileDateSafe(const std::string& path);
// The creation time of a file or folder in local time, whole seconds; 0 when it cannot be found.
TDateTime FileCreationDate(const std::string& path);
bool IsReadOnlyFile(const std::string& path);
bool ClearReadOnly(const std::string& path);
// Sets or clears each attribute; writes only when something changes.
bool SetFileAttribs(const std::string& path, bool readOnly, bool hidden, bool system, bool archive);
// Copies the file and compares the sizes; a copy of another size is deleted. True only for a whole copy.
bool CopyFileVerified(const std::string& source, const std::string& target);
// Creates the folder with all missing parents (after asking, with ask); false for paths of 3 characters or
// fewer, on Cancel and on failure (reported when reportError).
bool CreateFolder(const std::string& path, bool ask, bool reportError);
// Deletes every entry of the folder matching the mask, hidden and system ones included; false when the
// folder cannot be searched. Throws std::invalid_argument for an empty folder or mask.
bool DeleteMatchingFiles(const std::string& folder, const std::string& mask);
// The entries of the folder (not "." and "..") that pass MatchesExtensionList, as folder + name or bare
// names, in the order the system lists them.
std::vector<std::string> ListMatchingFiles(const std::string& folder, std::string_view masks, bool withPath);
// Fills the list box with ListMatchingFiles; tells the user and gives false when the folder does not exist.
bool ListFilesToListBox(HWND listBox, const std::string& folder, std::string_view masks, bool withPath);
// True when the path's drive (a letter or a network share) does not exist, is a CD-ROM or is removable.
bool IsRemovableOrAbsentDrive(const std::string& path);
// All free bytes of the drive, not only those available to this user; -1 when it cannot be queried.
std::int64_t DiskFreeBytes(char driveLetter);
// Writes line + CR LF, starting the file afresh when overwrite is set or it does not exist.
bool WriteLineToFile(const std::string& fileName, std::string_view line, bool overwrite);
// Bytes as a size text: level 0 gives megabytes from 1 MB on and kilobytes below; higher levels keep
// kilobytes from 3 x level + 1 digits and megabytes from 6 x level + 1 digits, plain bytes below.
std::string FormatByteSize(std::int64_t bytes, int level);

// ---- the browser ----

// True for an http or https address with a host and no blanks or control characters.
bool IsWebAddress(std::string_view address);
// Opens a web address in the default browser, maximised. Anything but an http or https address is refused;
// a refusal or a failure tells the user and gives false.
bool OpenInBrowser(HWND owner, const std::string& address);

}  // namespace kestrune
