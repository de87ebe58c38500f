// Writing and clearing card-like folder trees.
#include "zvusbs/tests/CardFiles.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/Win32Error.h"

#include <string_view>

namespace zvusbs_test {
namespace {

// The error code is read before the object's name is converted, which may change it.
[[noreturn]] void Fail(const char* call, const std::wstring& object) {
  const DWORD error = GetLastError();
  throw kit::Win32Error(call, error, kit::Narrow(object));
}

// A root such as "L:\" already ends in a backslash, so none is added there.
std::wstring Join(const std::wstring& folder, std::wstring_view name) {
  return folder.ends_with(L'\\') ? folder + std::wstring(name) : folder + L'\\' + std::wstring(name);
}

void MakeFolders(const std::wstring& root, const std::wstring& relative) {
  // Each backslash in relative ends one folder to make: "DCIM\100CAMERA\IMG.JPG" makes L:\DCIM and
  // then L:\DCIM\100CAMERA, never the file name after the last backslash; folders that exist are
  // accepted.
  for (size_t at = relative.find(L'\\'); at != std::wstring::npos; at = relative.find(L'\\', at + 1)) {
    const std::wstring folder = Join(root, std::wstring_view(relative).substr(0, at));
    if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
      Fail("CreateDirectory", folder);
  }
}

void WriteFileOfSize(const std::wstring& path, ULONGLONG bytes) {
  // CREATE_ALWAYS replaces a file left by an earlier write, so its old size never remains.
  kit::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!file) Fail("CreateFile", path);
  // Up to 4096 bytes are written as real content; larger sizes only move the file pointer to the
  // size and end the file there, giving the length without writing data.
  if (bytes <= 4096) {
    const std::string content(static_cast<size_t>(bytes), 'x');
    DWORD written = 0;
    if (!WriteFile(file.get(), content.data(), static_cast<DWORD>(content.size()), &written, nullptr))
      Fail("WriteFile", path);
    return;
  }
  LARGE_INTEGER end;
  end.QuadPart = static_cast<LONGLONG>(bytes);
  if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
    Fail("SetEndOfFile", path);
}

// Failures to delete or remove are ignored, so the clearing does as much as it can. keepLabel
// applies only at the top level, since recursion passes false.
void RemoveBelow(const std::wstring& folder, bool keepLabel) {
  WIN32_FIND_DATAW entry;
  kit::UniqueFind find(FindFirstFileW(Join(folder, L"*").c_str(), &entry));
  if (!find) return;
  do {
    const std::wstring name = entry.cFileName;
    if (name == L"." || name == L".." || (keepLabel && name == L".windows-label")) continue;
    const std::wstring path = Join(folder, name);
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      RemoveBelow(path, false);
      RemoveDirectoryW(path.c_str());
    } else {
      // Read-only files cannot be deleted, so their attributes are reset first.
      SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(path.c_str());
    }
  } while (FindNextFileW(find.get(), &entry));
}

}  // namespace

void WriteCard(const std::string& root, const std::vector<CardFile>& files) {
  const std::wstring base = kit::Widen(root);
  for (const CardFile& f : files) {
    const std::wstring relative = kit::Widen(f.path);
    MakeFolders(base, relative);
    WriteFileOfSize(Join(base, relative), f.bytes);
  }
}

// Nested(2, "x.jpg") gives "d\d\x.jpg".
std::string Nested(int depth, const std::string& name) {
  std::string path;
  for (int i = 0; i < depth; ++i) path += "d\\";
  return path + name;
}

void EmptyCard(const std::string& root) { RemoveBelow(kit::Widen(root), true); }

std::string NewTempFolder(const std::string& tag) {
  wchar_t temp[MAX_PATH];
  const DWORD n = GetTempPathW(MAX_PATH, temp);
  // A result of MAX_PATH or more is the size the path would need, so the buffer was too small.
  if (n == 0 || n >= MAX_PATH) Fail("GetTempPath", L"");
  // Counts calls in this process, so each call names a folder of its own.
  static int serial = 0;
  const std::wstring folder = std::wstring(temp) + kit::Widen(tag) + L"-" + std::to_wstring(GetCurrentProcessId()) +
                              L"-" + std::to_wstring(++serial);
  // Clears anything under a folder of the same name before it is reused.
  RemoveBelow(folder, false);
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)
    Fail("CreateDirectory", folder);
  return kit::Narrow(folder);
}

void RemoveTree(const std::string& folder) {
  const std::wstring wide = kit::Widen(folder);
  RemoveBelow(wide, false);
  RemoveDirectoryW(wide.c_str());
}

// Both ends empty the roots, so a test never sees files an earlier test left or leaves its own
// behind.
CardDrives::CardDrives(std::vector<std::string> roots) : roots_(std::move(roots)) {
  for (const std::string& root : roots_) EmptyCard(root);
}

CardDrives::~CardDrives() {
  for (const std::string& root : roots_) EmptyCard(root);
}

}  // namespace zvusbs_test
