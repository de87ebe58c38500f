// A fixed buffer for secret bytes (pass phrase, plain records) that is wiped when it goes out of scope.
#pragma once

#include <windows.h>

#include <array>
#include <cstddef>

namespace zvutils {

template <typename T, std::size_t N>
struct SecretArray : std::array<T, N> {
  ~SecretArray() { SecureZeroMemory(this->data(), sizeof(T) * N); }
};

}  // namespace zvutils
