// The RC4 key every call derives afresh from the pass phrase, and enciphering with it.
#pragma once

#include <windows.h>

#include "zvutils/CryptHandles.h"

namespace zvutils {

// What a caller prints when each step of the derivation fails.
struct KeySteps {
  const char* createHash;
  const char* hashData;
  const char* deriveKey;
};

// MD5 of the pass phrase, then an exportable 40-bit RC4 key. Throws StoreFailure (E_FAIL).
UniqueCryptKey DeriveStoreKey(HKEY callersKey, const KeySteps& steps);

// Encipher or decipher in place as one final block, after which the key's stream starts afresh: the
// value name and the record are both taken from the start of the stream.
bool EncipherFinalBlock(HCRYPTKEY key, unsigned char* data, DWORD length);
bool DecipherFinalBlock(HCRYPTKEY key, unsigned char* data, DWORD length);

}  // namespace zvutils
