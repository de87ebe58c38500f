// Opening the key a caller names by a key path text: a root key name, a backslash and a subkey path.
#pragma once

#include <windows.h>

#include <cstddef>

#include "kit/win/UniqueHandle.h"

namespace zvutils {

inline constexpr std::size_t kMaxSubkeyLength = 256;

// Opens the key with the given access, creating it when it does not exist (also for reading).
// Throws StoreFailure with the get_base_key() texts.
kit::UniqueRegKey get_base_key(const char* keyPath, REGSAM access);

}  // namespace zvutils
