// A second process for the id counter test: initialises zvcomm.dll under the given profile subkey,
// takes request ids by starting downloads that fail at once, and writes them to a file.
// Usage: zvcomm_idtaker SUBKEY COUNT OUTFILE
#include "zvcomm/zvcomm.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

HRESULT __stdcall IgnoreEvents(DWORD, DWORD, ULONG_PTR, ULONG_PTR, ULONG_PTR) { return S_OK; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  char temp[MAX_PATH];
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "zvcomm-idtaker-" + std::to_string(GetCurrentProcessId());
  CreateDirectoryA(folder.c_str(), nullptr);
  ZVCOMMINIT init{};
  init.cbSize = sizeof init;
  init.lpfnCallback = &IgnoreEvents;
  init.lpszRegSubkey = argv[1];
  init.lpszTransFilePath = folder.c_str();
  init.dwMaxRequests = 100000;
  if (InitializeZVCOMM(&init) != S_OK) return 3;
  FILE* out = std::fopen(argv[3], "w");
  if (!out) return 4;
  const int count = std::atoi(argv[2]);
  const std::string target = folder + "\\file.bin";
  for (int i = 0; i < count; ++i) {
    DWORD id = 0;
    if (CommDownloadFile("http://127.0.0.1:1/never", target.c_str(), &id, 0) != S_OK) return 5;
    std::fprintf(out, "%lu\n", static_cast<unsigned long>(id));
  }
  std::fclose(out);
  return UninitializeZVCOMM(TRUE) == S_OK ? 0 : 6;
}
