// UTF-8 <-> UTF-16 conversion at the edge between the program's UTF-8 text and the W functions of Win32.
#pragma once

#include <string>
#include <string_view>

namespace kit {

// UTF-8 to UTF-16. A byte sequence that is not valid UTF-8 becomes U+FFFD; never throws for bad input.
std::wstring Widen(std::string_view utf8);

// UTF-16 to UTF-8. An unpaired surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);

// True when the bytes are well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

}  // namespace kit
