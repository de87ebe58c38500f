// Acquiring and releasing the process-wide CryptoAPI context.
#include "zvutils/CryptContext.h"

#include "zvutils/StoreFailure.h"

namespace zvutils {
namespace {

HCRYPTPROV gContext = 0;

}  // namespace

void AcquireCryptContext() noexcept {
  // The base provider is named rather than taken as the machine's default so that its 40-bit RC4 keys,
  // and with them every stored record, are the same on every machine. The store hashes and enciphers
  // with session keys only, so it needs no key container of its own.
  if (!CryptAcquireContextW(&gContext, nullptr, MS_DEF_PROV_W, PROV_RSA_FULL, CRYPT_VERIFYCONTEXT)) {
    gContext = 0;
    PrintFailure("DllMain(), CryptAcquireContext()");
  }
}

void ReleaseCryptContext() noexcept {
  if (gContext) CryptReleaseContext(gContext, 0);
  gContext = 0;
}

HCRYPTPROV CryptContext() noexcept { return gContext; }

}  // namespace zvutils
