// The store's two exports: reading and writing one enciphered value under a key's "Crypt" subkey.
#include "zvutils/SecureRegData.h"

#include <array>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "zvutils/BaseKey.h"
#include "zvutils/SecureRegDataRecord.h"
#include "zvutils/StoreFailure.h"
#include "zvutils/StoreKey.h"

namespace zvutils {
namespace {

constexpr wchar_t kCryptSubkey[] = L"Crypt";
constexpr std::size_t kNameBlockSize = 260;  // a value name has at most 259 characters

// The interface thread reads values while a communications thread writes one: calls run one at a time.
std::mutex gStoreLock;

// Runs one call under the lock; failures become the printed text and the call's result.
template <typename Call>
HRESULT Guarded(const char* function, Call&& call) noexcept {
  try {
    std::lock_guard lock(gStoreLock);
    return call();
  } catch (const StoreFailure& failure) {
    PrintFailure(failure.where());
    return failure.result();
  } catch (const std::bad_alloc&) {
    PrintFailure(std::string(function) + ", out of memory");
    return E_OUTOFMEMORY;
  } catch (...) {
    PrintFailure(std::string(function) + ", unexpected error");
    return E_FAIL;
  }
}

bool ValueNameFits(const char* valueName) { return strnlen(valueName, kNameBlockSize) < kNameBlockSize; }

kit::UniqueRegKey OpenCallersKey(const std::string& function, const char* keyPath, REGSAM access) {
  try {
    return get_base_key(keyPath, access);
  } catch (const StoreFailure& failure) {
    PrintFailure(failure.where());
    throw StoreFailure(E_FAIL, function + ", get_base_key()");
  }
}

// The registry value name: the name enciphered over its own length in a zero-filled block. The
// registry reads it as a zero-terminated text, so a cipher text holding a zero byte would end early and
// could name another value: such a name is refused.
struct ValueName {
  std::array<char, kNameBlockSize> block{};
  const char* c_str() const { return block.data(); }
};

ValueName EncipherValueName(HCRYPTKEY key, const char* valueName, const std::string& function) {
  ValueName name;
  const std::size_t length = std::strlen(valueName);
  std::memcpy(name.block.data(), valueName, length);
  if (!EncipherFinalBlock(key, reinterpret_cast<unsigned char*>(name.block.data()), static_cast<DWORD>(length)))
    throw StoreFailure(E_FAIL, function + ", CryptEncrypt()");
  if (std::memchr(name.block.data(), 0, length))
    throw StoreFailure(E_INVALIDARG, function + ", value name enciphers to a zero byte");
  return name;
}

struct CallKey {
  UniqueCryptKey key;
  ValueName name;
};

// The call's key, derived afresh, and the value name enciphered with it. The two functions word their
// first two failures differently.
CallKey DeriveCallKey(HKEY callersKey, const char* valueName, const std::string& function,
                      const char* createHashStep, const char* hashDataStep) {
  const std::string createHash = function + ", " + createHashStep;
  const std::string hashData = function + ", " + hashDataStep;
  const std::string deriveKey = function + ", CryptDeriveKey()";
  CallKey call{DeriveStoreKey(callersKey, {createHash.c_str(), hashData.c_str(), deriveKey.c_str()}), {}};
  call.name = EncipherValueName(call.key.get(), valueName, function);
  return call;
}

HRESULT Write(const char* keyPath, const char* valueName, const void* data, unsigned length) {
  const std::string function = "WriteSecureRegData()";
  if (keyPath == nullptr || *keyPath == '\0' || valueName == nullptr || !ValueNameFits(valueName) ||
      data == nullptr || length > kMaxPayload)
    throw StoreFailure(E_INVALIDARG, function + ", arguments");

  SecureRegDataRecord record{};
  AssembleRecord(record, static_cast<const unsigned char*>(data), length);

  const kit::UniqueRegKey base = OpenCallersKey(function, keyPath, KEY_QUERY_VALUE | KEY_CREATE_SUB_KEY);
  kit::UniqueRegKey crypt;
  if (RegCreateKeyExW(base.get(), kCryptSubkey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_SET_VALUE, nullptr,
                      crypt.put(), nullptr) != ERROR_SUCCESS)
    throw StoreFailure(E_FAIL, function + ", RegCreateKey()");

  const CallKey call = DeriveCallKey(base.get(), valueName, function, "CryptCreateHash", "CryptHashData()");
  if (!EncipherFinalBlock(call.key.get(), record.data(), kRecordSize))
    throw StoreFailure(E_FAIL, function + ", CryptEncrypt()");
  if (RegSetValueExA(crypt.get(), call.name.c_str(), 0, REG_BINARY, record.data(), kRecordSize) != ERROR_SUCCESS)
    throw StoreFailure(E_FAIL, function + ", RegSetValueEx()");
  return S_OK;
}

HRESULT Read(const char* keyPath, const char* valueName, char* buffer, unsigned* length) {
  const std::string function = "ReadSecureRegData()";
  if (keyPath == nullptr || *keyPath == '\0' || valueName == nullptr || !ValueNameFits(valueName) ||
      buffer == nullptr || length == nullptr)
    throw StoreFailure(E_INVALIDARG, function + ", arguments");

  const kit::UniqueRegKey base = OpenCallersKey(function, keyPath, KEY_QUERY_VALUE);
  kit::UniqueRegKey crypt;
  if (RegOpenKeyExW(base.get(), kCryptSubkey, 0, KEY_QUERY_VALUE, crypt.put()) != ERROR_SUCCESS)
    throw StoreFailure(S_FALSE, function + ", RegOpenKey()");

  const CallKey call = DeriveCallKey(base.get(), valueName, function, "CryptCreateHash()", "dwLength = 0");

  SecureRegDataRecord record{};
  DWORD type = 0;
  DWORD size = kRecordSize;
  const LSTATUS rc = RegQueryValueExA(crypt.get(), call.name.c_str(), nullptr, &type, record.data(), &size);
  if (rc == ERROR_FILE_NOT_FOUND) throw StoreFailure(S_FALSE, function + ", RegQueryValueEx()");
  if (rc == ERROR_MORE_DATA || (rc == ERROR_SUCCESS && (type != REG_BINARY || size != kRecordSize)))
    throw StoreFailure(E_FAIL, function + ", damaged record");
  if (rc != ERROR_SUCCESS) throw StoreFailure(E_FAIL, function + ", RegQueryValueEx()");

  if (!DecipherFinalBlock(call.key.get(), record.data(), kRecordSize))
    throw StoreFailure(E_FAIL, function + ", CryptDecrypt()");
  const auto n = PayloadLength(record);
  if (!n) throw StoreFailure(E_FAIL, function + ", damaged record");

  // The payload is read as a zero-terminated text: it ends at its length or at its first zero byte.
  const char* text = reinterpret_cast<const char*>(record.data() + kPayloadOffset);
  const std::size_t textLength = strnlen(text, *n);
  if (textLength + 1 > *length) throw StoreFailure(E_OUTOFMEMORY, function + ", Buffer is not large enough");
  std::memcpy(buffer, text, textLength);
  buffer[textLength] = '\0';
  *length = static_cast<unsigned>(textLength);
  return S_OK;
}

}  // namespace
}  // namespace zvutils

extern "C" HRESULT __stdcall ReadSecureRegData(const char* keyPath, const char* valueName, char* buffer,
                                               unsigned* length) {
  return zvutils::Guarded("ReadSecureRegData()",
                          [&] { return zvutils::Read(keyPath, valueName, buffer, length); });
}

extern "C" HRESULT __stdcall WriteSecureRegData(const char* keyPath, const char* valueName, const void* data,
                                                unsigned length) {
  return zvutils::Guarded("WriteSecureRegData()",
                          [&] { return zvutils::Write(keyPath, valueName, data, length); });
}
