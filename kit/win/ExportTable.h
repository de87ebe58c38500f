// The export table of a loaded DLL, read from its image: what a caller that binds by name or
// ordinal will find.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace kit {

struct Export {
  std::string name;  // empty for an export by ordinal only
  unsigned ordinal;
  bool operator==(const Export&) const = default;
};

// Every export of the module, sorted by ordinal.
std::vector<Export> ReadExports(HMODULE module);

}  // namespace kit
