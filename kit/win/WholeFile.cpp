// Whole-file reading and the write-then-replace that keeps a user's file safe when a write fails.
#include "kit/win/WholeFile.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/Win32Error.h"

#include <windows.h>

#include <algorithm>
#include <stdexcept>

namespace kit {
namespace {

// Large enough to be fast, small enough that one ReadFile/WriteFile never meets the 32-bit DWORD limit.
constexpr DWORD kChunk = 1u << 24;

// Keeps the trailing separator, e.g. "C:\\a\\b.jpg" gives "C:\\a\\". A bare name gives ".", which
// is the current folder.
std::wstring FolderOf(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash + 1);
}

}  // namespace

// The size is compared with maxBytes before the vector is allocated. FILE_SHARE_WRITE lets the
// read proceed while another process holds the file open for writing.
std::vector<std::uint8_t> ReadWholeFile(const std::string& path, std::uint64_t maxBytes) {
  UniqueFile file(CreateFileW(Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) ThrowLastError("CreateFile", path);
  LARGE_INTEGER size;
  if (!GetFileSizeEx(file.get(), &size)) ThrowLastError("GetFileSizeEx", path);
  if (static_cast<std::uint64_t>(size.QuadPart) > maxBytes)
    throw std::length_error(path + " is larger than " + std::to_string(maxBytes) + " bytes");
  std::vector<std::uint8_t> bytes(static_cast<size_t>(size.QuadPart));
  size_t done = 0;
  while (done < bytes.size()) {
    const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kChunk));
    DWORD got = 0;
    if (!ReadFile(file.get(), bytes.data() + done, want, &got, nullptr)) ThrowLastError("ReadFile", path);
    // A file that ends early is returned at the length actually read, because of the resize that
    // follows.
    if (got == 0) break;  // the file shrank while we read it
    done += got;
  }
  bytes.resize(done);
  return bytes;
}

void WriteFileReplacing(const std::string& path, std::span<const std::uint8_t> bytes) {
  const std::wstring target = Widen(path);
  wchar_t temp[MAX_PATH];
  // Creating the temporary file in the target's folder keeps the final step a rename within one
  // volume. With uUnique 0, GetTempFileNameW also creates the empty file, which is why
  // CREATE_ALWAYS follows.
  if (!GetTempFileNameW(FolderOf(target).c_str(), L"~kt", 0, temp)) ThrowLastError("GetTempFileName", path);
  try {
    {
      UniqueFile file(CreateFileW(temp, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file) ThrowLastError("CreateFile", Narrow(temp));
      size_t done = 0;
      while (done < bytes.size()) {
        const DWORD want = static_cast<DWORD>(std::min<size_t>(bytes.size() - done, kChunk));
        DWORD put = 0;
        if (!WriteFile(file.get(), bytes.data() + done, want, &put, nullptr) || put != want)
          ThrowLastError("WriteFile", Narrow(temp));
        done += put;
      }
      // The new contents reach the disk before the original is replaced.
      if (!FlushFileBuffers(file.get())) ThrowLastError("FlushFileBuffers", Narrow(temp));
    }
    // No attributes means no existing target, so a plain move is used instead of ReplaceFileW.
    const DWORD attributes = GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
      if (!ReplaceFileW(target.c_str(), temp, nullptr, 0, nullptr, nullptr)) ThrowLastError("ReplaceFile", path);
      SetFileAttributesW(target.c_str(), attributes);  // not every system's ReplaceFile keeps them
    } else if (!MoveFileExW(temp, target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      ThrowLastError("MoveFileEx", path);
    }
  } catch (...) {
    DeleteFileW(temp);
    throw;
  }
}

}  // namespace kit
