// The store under test, loaded from the program folder and bound by ordinal, with a registry key of its
// own for each test and a capture of what the store prints.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "ReferenceCipher.h"
#include "kit/win/UniqueHandle.h"
#include "zvutils/SecureRegData.h"

namespace storetest {

// The built-in pass phrase written out: changing it would make every stored record unreadable.
inline constexpr char kBuiltInPhrase[] = "7315894231786620547961398554287840163725396100";

struct Store {
  kit::UniqueModule module;
  decltype(&ReadSecureRegData) read = nullptr;
  decltype(&WriteSecureRegData) write = nullptr;
};
const Store& TheStore();

struct ReadResult {
  HRESULT hr;
  std::string text;
  unsigned length;
};

struct RawValue {
  std::string name;  // the name's bytes as the registry's A functions give them
  DWORD type;
  reference::Bytes data;
};

// Redirects standard output to a file until Take().
class StdoutCapture {
 public:
  StdoutCapture();
  ~StdoutCapture();
  std::string Take();

 private:
  HANDLE previous_;
  kit::UniqueFile file_;
  bool restored_ = false;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // "HKEY_CURRENT_USER\SOFTWARE\KestruneTests\<test>-<process>".
  std::string Path() const { return "HKEY_CURRENT_USER\\" + subkey_; }
  const std::string& Subkey() const { return subkey_; }

  HRESULT Write(std::string_view valueName, std::string_view data) const;
  ReadResult Read(const char* valueName, unsigned capacity = 600) const;
  std::vector<RawValue> CryptValues() const;
  void PutRaw(const std::string& name, DWORD type, const reference::Bytes& data) const;
  void SetPhraseSetting(DWORD type, const void* data, DWORD size) const;

 private:
  std::string subkey_;
};

// A plain record as the layout gives it, with fixed filler, around the payload and the length digits.
reference::Bytes PlainRecord(std::string_view payload, std::string_view digits);

}  // namespace storetest
