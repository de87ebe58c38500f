// Where the program's own files are, and loading of DLLs by full path rather than the search order
// (a DLL planted in the current folder must never be the one that runs).
#pragma once

#include <windows.h>

#include <string>

namespace kit {

// The folder of the running program's .exe file, UTF-8, ending in a backslash.
std::string ProgramFolder();

// The folder of the module that contains this code (a DLL's own folder when linked into a DLL).
std::string ModuleFolder(HMODULE module);

// LoadLibrary of ProgramFolder() + fileName. Null on failure, with GetLastError() set.
HMODULE LoadFromProgramFolder(const std::string& fileName);

// LoadLibrary of a system DLL from the system folder only. Null on failure.
HMODULE LoadSystemLibrary(const std::string& fileName);

// GetProcAddress as a typed function pointer (by name, or by ordinal through MAKEINTRESOURCEA).
template <typename Fn>
Fn GetProc(HMODULE module, const char* nameOrOrdinal) {
  return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, nameOrOrdinal)));
}

}  // namespace kit
