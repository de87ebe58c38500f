// Key derivation for the store.
#include "zvutils/StoreKey.h"

#include "zvutils/CryptContext.h"
#include "zvutils/PassPhrase.h"
#include "zvutils/StoreFailure.h"

namespace zvutils {
namespace {

// 40 bits in the upper word of the flags: the base provider's RC4 length, pinned so records do not
// depend on which provider a machine treats as the default.
constexpr DWORD kKeyFlags = (40u << 16) | CRYPT_EXPORTABLE;

}  // namespace

UniqueCryptKey DeriveStoreKey(HKEY callersKey, const KeySteps& steps) {
  UniqueCryptHash hash;
  if (!CryptCreateHash(CryptContext(), CALG_MD5, 0, 0, hash.put())) throw StoreFailure(E_FAIL, steps.createHash);
  {
    PassPhraseBuffer phrase{};
    const std::size_t length = GetPassPhrase(callersKey, phrase);
    if (length == 0 ||
        !CryptHashData(hash.get(), reinterpret_cast<const BYTE*>(phrase.data()), static_cast<DWORD>(length), 0))
      throw StoreFailure(E_FAIL, steps.hashData);
  }
  UniqueCryptKey key;
  if (!CryptDeriveKey(CryptContext(), CALG_RC4, hash.get(), kKeyFlags, key.put()))
    throw StoreFailure(E_FAIL, steps.deriveKey);
  return key;
}

bool EncipherFinalBlock(HCRYPTKEY key, unsigned char* data, DWORD length) {
  DWORD n = length;
  return CryptEncrypt(key, 0, TRUE, 0, data, &n, length) && n == length;
}

bool DecipherFinalBlock(HCRYPTKEY key, unsigned char* data, DWORD length) {
  DWORD n = length;
  return CryptDecrypt(key, 0, TRUE, 0, data, &n) && n == length;
}

}  // namespace zvutils
