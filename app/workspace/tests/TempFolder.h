// A fresh folder under the temporary folder for one test, removed with everything in it afterwards.
#pragma once

#include "kit/text/Utf.h"

#include <windows.h>

#include <atomic>
#include <string>

namespace kestrune::testing {

// Each object owns one newly made folder and deletes it and everything in it when destroyed.
// Copying is disabled so that two objects never remove the same folder.
class TempFolder {
 public:
  explicit TempFolder(const std::string& label = "test") {
    // Shared by all instances, so folders made with the same label in one process still differ.
    // The process id keeps separate test runs apart.
    static std::atomic<int> counter{0};
    wchar_t tmp[MAX_PATH + 1];
    GetTempPathW(MAX_PATH + 1, tmp);
    // Example: the first folder labelled "shell-src" in process 4242 is the temp path plus
    // "kr-shell-src-4242-0\".
    path_ = kit::Narrow(tmp) + "kr-" + label + "-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(counter++) + "\\";
    CreateDirectoryW(kit::Widen(path_).c_str(), nullptr);
  }
  ~TempFolder() { RemoveTree(kit::Widen(path_)); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, ending in a backslash.
  const std::string& path() const { return path_; }
  // No separator is added because path_ already ends in a backslash.
  std::string operator/(const std::string& name) const { return path_ + name; }

  // Creates a file holding the text; returns its path.
  std::string WriteFile(const std::string& name, const std::string& text = "x") const {
    const std::string file = path_ + name;
    // CREATE_ALWAYS replaces any file of that name, so the file afterwards holds exactly text.
    HANDLE h = CreateFileW(kit::Widen(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    return file;
  }

  static bool Exists(const std::string& path) {
    return GetFileAttributesW(kit::Widen(path).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  static std::string ReadFile(const std::string& path) {
    HANDLE h = CreateFileW(kit::Widen(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    // The buffer is sized from the file size, then cut to the bytes actually read. A file that
    // cannot be opened reads as "", the same as an empty file.
    std::string text(GetFileSize(h, nullptr), '\0');
    DWORD read = 0;
    ::ReadFile(h, text.data(), static_cast<DWORD>(text.size()), &read, nullptr);
    CloseHandle(h);
    text.resize(read);
    return text;
  }

 private:
  // folder must end in a backslash. Attributes are cleared so that read-only entries can be
  // deleted, and subfolders are emptied recursively first because RemoveDirectoryW removes only
  // empty folders.
  static void RemoveTree(const std::wstring& folder) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring name = found.cFileName;
        if (name == L"." || name == L"..") continue;
        const std::wstring full = folder + name;
        SetFileAttributesW(full.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveTree(full + L"\\");
        else
          DeleteFileW(full.c_str());
      } while (FindNextFileW(find, &found));
      FindClose(find);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::string path_;
};

}  // namespace kestrune::testing
