// Walks the export directory of a mapped image.
#include "kit/win/ExportTable.h"

#include <algorithm>
#include <cstdint>
#include <map>

namespace kit {

std::vector<Export> ReadExports(HMODULE module) {
  std::vector<Export> out;
  if (!module) return out;
  const auto* base = reinterpret_cast<const uint8_t*>(module);
  const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
  // e_lfanew is the offset from the image base to the NT headers. Every address in the export
  // directory is likewise an offset from base.
  const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
  const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_EXPORT];
  if (dir.VirtualAddress == 0 || dir.Size == 0) return out;
  const auto* exp = reinterpret_cast<const IMAGE_EXPORT_DIRECTORY*>(base + dir.VirtualAddress);
  const auto* functions = reinterpret_cast<const DWORD*>(base + exp->AddressOfFunctions);
  const auto* names = reinterpret_cast<const DWORD*>(base + exp->AddressOfNames);
  const auto* nameOrdinals = reinterpret_cast<const WORD*>(base + exp->AddressOfNameOrdinals);

  // If two names point at the same function slot, the later name in the table replaces the earlier
  // one here.
  std::map<DWORD, std::string> nameOf;  // index into functions -> name
  for (DWORD i = 0; i < exp->NumberOfNames; ++i)
    nameOf[nameOrdinals[i]] = reinterpret_cast<const char*>(base + names[i]);
  for (DWORD i = 0; i < exp->NumberOfFunctions; ++i) {
    if (functions[i] == 0) continue;  // a gap in the ordinal range
    auto it = nameOf.find(i);
    // The public ordinal is Base plus the slot index. A slot with no entry in nameOf is exported
    // by ordinal only.
    out.push_back({it == nameOf.end() ? std::string() : it->second, static_cast<unsigned>(exp->Base + i)});
  }
  std::sort(out.begin(), out.end(), [](const Export& a, const Export& b) { return a.ordinal < b.ordinal; });
  return out;
}

}  // namespace kit
