// Building the pass phrase, from the setting or from the built-in numbers.
#include "zvutils/PassPhrase.h"

#include <charconv>

namespace zvutils {
namespace {

// The built-in phrase is these numbers written one after another in decimal. Records written under it
// must stay readable by every build, so the numbers never change. They are chosen so that none of the
// program's secure value names enciphers to a text with a zero byte in it.
constexpr unsigned kBuiltInParts[16] = {731, 58, 942, 317, 866, 205, 479, 613,
                                        98,  554, 287, 840, 163, 725, 396, 100};

std::size_t BuildBuiltIn(PassPhraseBuffer& buffer) {
  char* p = buffer.data();
  char* const end = buffer.data() + buffer.size();
  for (const unsigned part : kBuiltInParts) p = std::to_chars(p, end, part).ptr;
  return static_cast<std::size_t>(p - buffer.data());
}

}  // namespace

std::size_t GetPassPhrase(HKEY callersKey, PassPhraseBuffer& buffer) {
  SecretArray<wchar_t, 384> wide{};
  DWORD type = 0;
  DWORD bytes = static_cast<DWORD>(wide.size() * sizeof(wchar_t));
  const LSTATUS rc = RegQueryValueExW(callersKey, kPassPhraseSetting, nullptr, &type,
                                      reinterpret_cast<BYTE*>(wide.data()), &bytes);
  if (rc == ERROR_FILE_NOT_FOUND) return BuildBuiltIn(buffer);
  if (rc != ERROR_SUCCESS || type != REG_SZ) return 0;
  std::size_t chars = bytes / sizeof(wchar_t);
  while (chars && wide[chars - 1] == L'\0') --chars;
  if (chars == 0) return 0;
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(chars), buffer.data(),
                                    static_cast<int>(buffer.size()), nullptr, nullptr);
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

}  // namespace zvutils
