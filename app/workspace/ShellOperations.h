// The shell's copy, move and delete of whole lists of files, with its own progress, questions and recycle bin.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kestrune {

// Results of ShellCopyOrMove.
inline constexpr int kShellDone = 1;
inline constexpr int kShellAborted = 3;  // the user aborted some part
inline constexpr int kShellFailed = 7;

// The file list the shell expects: each path followed by a zero, and one more zero at the end. Paths are
// taken whole, so no character of a file name can split one path into two.
std::wstring ShellPathList(const std::vector<std::string>& paths);

// Every path names one file or folder by its full path ("X:\..." or "\\server\share\..."): no empty or
// relative path, and no wildcard, which the shell would widen to every matching file.
bool IsShellPathList(const std::vector<std::string>& paths);

// Move (or copy) with the shell's own questions and progress. kShellDone, kShellAborted or kShellFailed.
int ShellCopyOrMove(HWND owner, const std::vector<std::string>& from, const std::string& to, bool move);

// Copy with undo and files only; asks nothing when noConfirm; renames on a name collision when asked.
bool ShellCopyFiles(HWND owner, const std::vector<std::string>& from, const std::string& to, bool noConfirm,
                    bool renameOnCollision);

// Move with undo and files only; asks nothing unless confirm is set.
bool ShellMoveFiles(HWND owner, const std::vector<std::string>& from, const std::string& to, bool confirm,
                    bool renameOnCollision);

// Delete, files only; into the recycle bin (undoable) when toRecycleBin; asks nothing unless confirm is set.
bool ShellDeleteFiles(HWND owner, const std::vector<std::string>& files, bool toRecycleBin, bool confirm);

// The operation flags ShellCopyFiles, ShellMoveFiles and ShellDeleteFiles hand to the shell.
FILEOP_FLAGS ShellCopyFlags(bool noConfirm, bool renameOnCollision);
FILEOP_FLAGS ShellMoveFlags(bool confirm, bool renameOnCollision);
FILEOP_FLAGS ShellDeleteFlags(bool toRecycleBin, bool confirm);

}  // namespace kestrune
