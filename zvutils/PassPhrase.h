// The pass phrase every key is derived from: the caller's key's "SecureRegPassPhrase" setting when an
// administrator or installer set one, else the built-in phrase.
#pragma once

#include <windows.h>

#include <cstddef>

#include "zvutils/SecretArray.h"

namespace zvutils {

inline constexpr wchar_t kPassPhraseSetting[] = L"SecureRegPassPhrase";

using PassPhraseBuffer = SecretArray<char, 384>;

// Writes the phrase (UTF-8, no terminator) into buffer and returns its length; 0 when the setting
// exists but is unusable: not a text, empty, or longer than the buffer.
std::size_t GetPassPhrase(HKEY callersKey, PassPhraseBuffer& buffer);

}  // namespace zvutils
