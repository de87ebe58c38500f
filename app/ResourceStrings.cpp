// String, picture and text lookups in the resource library.
#include "app/ResourceStrings.h"

#include "app/Identity.h"
#include "kit/text/Utf.h"

namespace kestrune {

std::optional<std::string> LookupResourceString(HMODULE library, unsigned id) {
  if (!library) return std::nullopt;
  // With no buffer the system hands out the string in place, whatever its length.
  const wchar_t* text = nullptr;
  // The pointer's address goes in the buffer argument with a length of 0. The text handed back is
  // not null-terminated, so n, its length in characters, bounds it.
  const int n = LoadStringW(library, id, reinterpret_cast<LPWSTR>(&text), 0);
  // An empty string resource also returns 0 and is reported like a missing one.
  if (n <= 0 || !text) return std::nullopt;
  return kit::Narrow(std::wstring_view(text, n));
}

std::string LoadStrFromRes(unsigned id) {
  // The failure text names the id, e.g. id 42 gives "Res Error, Obj: 42", so a missing string
  // shows up on screen instead of vanishing.
  return LookupResourceString(ResourceLibrary(), id).value_or("Res Error, Obj: " + std::to_string(id));
}

std::string SubstituteParam(std::string_view text, std::string_view value) {
  const std::size_t at = text.find("%s");
  if (at == std::string_view::npos) return std::string(text);
  // For example, "Saved %s." with "a.jpg" gives "Saved a.jpg.". Only the first "%s" is replaced,
  // and value is inserted as is.
  return std::string(text.substr(0, at)).append(value).append(text.substr(at + 2));
}

std::string LoadStrFromRes_Param(unsigned id, std::string_view value) {
  return SubstituteParam(LoadStrFromRes(id), value);
}

std::vector<std::uint8_t> LoadResourceBytes(HMODULE library, const std::string& name, const wchar_t* type) {
  if (!library) return {};
  HRSRC found = FindResourceW(library, kit::Widen(name).c_str(), type);
  if (!found) return {};
  HGLOBAL loaded = LoadResource(library, found);
  const DWORD size = SizeofResource(library, found);
  const auto* bytes = loaded ? static_cast<const std::uint8_t*>(LockResource(loaded)) : nullptr;
  if (!bytes) return {};
  // The bytes are copied out of the library's resource, so the vector stays valid after
  // FreeResourceLibrary.
  return std::vector<std::uint8_t>(bytes, bytes + size);
}

std::vector<std::uint8_t> LoadJPEGFromRes(const std::string& name) {
  return LoadResourceBytes(ResourceLibrary(), name, L"JPEG");
}

std::optional<std::string> LoadTextFromRes(const std::string& name) {
  const std::vector<std::uint8_t> bytes = LoadResourceBytes(ResourceLibrary(), name, L"TEXT");
  // An empty TEXT resource is treated like a missing one.
  if (bytes.empty()) return std::nullopt;
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace kestrune
