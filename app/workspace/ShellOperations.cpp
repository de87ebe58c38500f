// SHFileOperationW over lists of full paths.
#include "app/workspace/ShellOperations.h"

#include "kit/text/Utf.h"

#include <shellapi.h>

namespace kestrune {
namespace {

// Accepts a drive path such as "C:\a" or "c:/a" and a network path such as "\\srv\share". "C:a"
// and "a\b" fail, and so does "\\\x", because a third backslash follows the two.
bool IsFullPath(const std::string& path) {
  const bool drive = path.size() >= 3 && ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) &&
                     path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  const bool network = path.size() >= 3 && path[0] == '\\' && path[1] == '\\' && path[2] != '\\';
  return drive || network;
}

struct ShellResult {
  int code = 0;  // what SHFileOperationW returned; -1 when the lists were refused
  bool aborted = false;
};

// Checks both lists before anything reaches the shell, and answers code -1 when either is refused.
// The destination is checked as a one-path list.
ShellResult RunShellOperation(HWND owner, UINT operation, const std::vector<std::string>& from, const std::string* to,
                              FILEOP_FLAGS flags) {
  if (!IsShellPathList(from) || (to && !IsShellPathList({*to}))) return {-1, false};
  // pFrom and pTo point into these strings, so they must live until SHFileOperationW returns.
  const std::wstring fromList = ShellPathList(from);
  const std::wstring toList = to ? ShellPathList({*to}) : std::wstring();
  SHFILEOPSTRUCTW op{};
  op.hwnd = owner;
  op.wFunc = operation;
  op.pFrom = fromList.c_str();
  // Delete passes no destination, so pTo is null.
  op.pTo = to ? toList.c_str() : nullptr;
  op.fFlags = flags;
  const int code = SHFileOperationW(&op);
  // The shell sets fAnyOperationsAborted when the user cancels part of the work, even when it
  // returns 0.
  return {code, op.fAnyOperationsAborted != FALSE};
}

// Success needs a zero code and no cancelled part.
bool Succeeded(const ShellResult& r) { return r.code == 0 && !r.aborted; }

}  // namespace

// Example: {"C:\a", "C:\b"} gives "C:\a", zero, "C:\b", zero, zero. An empty list gives one lone
// zero.
std::wstring ShellPathList(const std::vector<std::string>& paths) {
  std::wstring list;
  for (const std::string& path : paths) {
    list += kit::Widen(path);
    list.push_back(L'\0');
  }
  list.push_back(L'\0');
  return list;
}

// An empty list is refused. So is a path with a wildcard or an embedded zero, since the zero would
// end that path early inside ShellPathList.
bool IsShellPathList(const std::vector<std::string>& paths) {
  if (paths.empty()) return false;
  for (const std::string& path : paths)
    if (!IsFullPath(path) || path.find_first_of("*?") != std::string::npos || path.find('\0') != std::string::npos)
      return false;
  return true;
}

FILEOP_FLAGS ShellCopyFlags(bool noConfirm, bool renameOnCollision) {
  return FOF_ALLOWUNDO | FOF_FILESONLY | (renameOnCollision ? FOF_RENAMEONCOLLISION : 0) |
         (noConfirm ? FOF_NOCONFIRMATION : 0);
}

// confirm reads the opposite way to ShellCopyFlags' noConfirm: without confirm, FOF_NOCONFIRMATION
// is added.
FILEOP_FLAGS ShellMoveFlags(bool confirm, bool renameOnCollision) {
  return FOF_ALLOWUNDO | FOF_FILESONLY | (renameOnCollision ? FOF_RENAMEONCOLLISION : 0) |
         (confirm ? 0 : FOF_NOCONFIRMATION);
}

// Without FOF_ALLOWUNDO the shell deletes for good instead of using the recycle bin.
FILEOP_FLAGS ShellDeleteFlags(bool toRecycleBin, bool confirm) {
  return FOF_FILESONLY | (toRecycleBin ? FOF_ALLOWUNDO : 0) | (confirm ? 0 : FOF_NOCONFIRMATION);
}

int ShellCopyOrMove(HWND owner, const std::vector<std::string>& from, const std::string& to, bool move) {
  // Flags 0 keeps the shell's own questions and progress. A refused list (code -1) also ends as
  // kShellFailed.
  const ShellResult r = RunShellOperation(owner, move ? FO_MOVE : FO_COPY, from, &to, 0);
  if (r.code != 0) return kShellFailed;
  return r.aborted ? kShellAborted : kShellDone;
}

bool ShellCopyFiles(HWND owner, const std::vector<std::string>& from, const std::string& to, bool noConfirm,
                    bool renameOnCollision) {
  return Succeeded(RunShellOperation(owner, FO_COPY, from, &to, ShellCopyFlags(noConfirm, renameOnCollision)));
}

bool ShellMoveFiles(HWND owner, const std::vector<std::string>& from, const std::string& to, bool confirm,
                    bool renameOnCollision) {
  return Succeeded(RunShellOperation(owner, FO_MOVE, from, &to, ShellMoveFlags(confirm, renameOnCollision)));
}

bool ShellDeleteFiles(HWND owner, const std::vector<std::string>& files, bool toRecycleBin, bool confirm) {
  return Succeeded(RunShellOperation(owner, FO_DELETE, files, nullptr, ShellDeleteFlags(toRecycleBin, confirm)));
}

}  // namespace kestrune
