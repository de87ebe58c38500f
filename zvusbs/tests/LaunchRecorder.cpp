// Stands in for Kestrune.exe beside a copy of zvusbs.dll: appends one line per start to "starts.txt" in its
// own folder, holding its working folder and its arguments, separated by tabs.
#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

int main() {
  int argc = 0;
  wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
  wchar_t cwd[MAX_PATH] = {};
  GetCurrentDirectoryW(MAX_PATH, cwd);
  std::wstring line = cwd;
  for (int i = 1; i < argc; ++i) line += L"\t" + std::wstring(argv[i]);
  const std::string text = kit::Narrow(line) + "\n";
  LocalFree(argv);

  const std::wstring record = kit::Widen(kit::ProgramFolder() + "starts.txt");
  kit::UniqueFile file(CreateFileW(record.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return 1;
  DWORD written = 0;
  return WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ? 0 : 1;
}
