// The two exports of zvutils.dll (ordinals 100 and 101, no names): short texts kept in the registry as
// enciphered 1024-byte records under the "Crypt" subkey of a key the caller names.
#pragma once

#include <windows.h>

extern "C" {

// Reads one value under keyPath ("HKEY_CURRENT_USER\\SOFTWARE\\..."). *length: in, the buffer's size
// with its terminating zero; out, the text's length without it. S_OK; S_FALSE when the "Crypt" subkey
// or the value does not exist; E_INVALIDARG; E_FAIL; E_OUTOFMEMORY when the text does not fit.
HRESULT __stdcall ReadSecureRegData(const char* keyPath, const char* valueName, char* buffer, unsigned* length);

// Writes one value of 0 to 512 bytes, replacing an earlier one. S_OK; E_INVALIDARG; E_FAIL; E_OUTOFMEMORY.
HRESULT __stdcall WriteSecureRegData(const char* keyPath, const char* valueName, const void* data,
                                     unsigned length);
}
