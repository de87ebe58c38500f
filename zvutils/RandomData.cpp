// Filler bytes from the provider's generator.
#include "zvutils/RandomData.h"

#include "zvutils/CryptContext.h"
#include "zvutils/StoreFailure.h"

namespace zvutils {

void set_random_data(std::span<unsigned char> bytes) {
  if (bytes.empty()) return;
  // Every record is enciphered with the same key stream, so predictable filler would reveal that
  // stream: the filler comes from the cryptographic generator.
  if (!CryptGenRandom(CryptContext(), static_cast<DWORD>(bytes.size()), bytes.data()))
    throw StoreFailure(E_FAIL, "set_random_data(), CryptGenRandom()");
  for (unsigned char& b : bytes) b = static_cast<unsigned char>(b % 255 + 1);
}

}  // namespace zvutils
