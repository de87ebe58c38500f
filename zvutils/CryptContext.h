// The store's one cryptographic context, held from process attach to process detach.
#pragma once

#include <windows.h>
#include <wincrypt.h>

namespace zvutils {

// Acquires the context; a failure is printed and leaves it absent, and the library loads anyway.
void AcquireCryptContext() noexcept;
void ReleaseCryptContext() noexcept;
// 0 when it could not be acquired: every call then fails at its first cryptographic step.
HCRYPTPROV CryptContext() noexcept;

}  // namespace zvutils
