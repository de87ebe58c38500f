// Owning wrappers for CryptoAPI hashes and keys.
#pragma once

#include <windows.h>
#include <wincrypt.h>

#include "kit/win/UniqueHandle.h"

namespace zvutils {

// Traits for kit::UniqueHandle: 0 stands for no hash or key. CryptDestroyHash or CryptDestroyKey
// releases an owned handle when the wrapper lets go of it.
struct CryptHashTraits {
  using Type = HCRYPTHASH;
  static Type Invalid() noexcept { return 0; }
  static void Close(Type h) noexcept { CryptDestroyHash(h); }
};
struct CryptKeyTraits {
  using Type = HCRYPTKEY;
  static Type Invalid() noexcept { return 0; }
  static void Close(Type h) noexcept { CryptDestroyKey(h); }
};

using UniqueCryptHash = kit::UniqueHandle<CryptHashTraits>;
using UniqueCryptKey = kit::UniqueHandle<CryptKeyTraits>;

}  // namespace zvutils
