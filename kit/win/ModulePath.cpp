// Program folder and full-path DLL loading.
#include "kit/win/ModulePath.h"

#include "kit/text/Utf.h"

#include <vector>

namespace kit {

std::string ModuleFolder(HMODULE module) {
  std::vector<wchar_t> buf(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameW(module, buf.data(), static_cast<DWORD>(buf.size()));
    if (n == 0) return {};
    if (n < buf.size()) {
      std::wstring path(buf.data(), n);
      return Narrow(path.substr(0, path.find_last_of(L"\\/") + 1));
    }
    buf.resize(buf.size() * 2);
  }
}

std::string ProgramFolder() { return ModuleFolder(nullptr); }

HMODULE LoadFromProgramFolder(const std::string& fileName) {
  const std::wstring path = Widen(ProgramFolder() + fileName);
  // The DLL's own dependencies are then looked up beside it first, not in the current folder.
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadSystemLibrary(const std::string& fileName) {
  wchar_t sys[MAX_PATH];
  const UINT n = GetSystemDirectoryW(sys, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return nullptr;
  const std::wstring path = std::wstring(sys, n) + L"\\" + Widen(fileName);
  return LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

}  // namespace kit
