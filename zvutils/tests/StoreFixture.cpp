// Loading the store, scratch registry keys and output capture for the store's tests.
#include "StoreFixture.h"

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"

namespace storetest {

// Builds the Store once, on the first call, as a function-local static, and hands out that same
// object afterwards. If the module does not load, read and write stay null, and StoreTest::SetUp
// fails on that. Both entries are bound by ordinal, not by name.
const Store& TheStore() {
  static const Store store = [] {
    Store s;
    s.module.reset(kit::LoadFromProgramFolder("zvutils.dll"));
    if (s.module) {
      s.read = kit::GetProc<decltype(&ReadSecureRegData)>(s.module.get(), MAKEINTRESOURCEA(100));
      s.write = kit::GetProc<decltype(&WriteSecureRegData)>(s.module.get(), MAKEINTRESOURCEA(101));
    }
    return s;
  }();
  return store;
}

// The previous handle is saved before the redirect, so that Take and the destructor can put it
// back. FILE_FLAG_DELETE_ON_CLOSE removes the temporary file once file_ closes its handle.
StdoutCapture::StdoutCapture() : previous_(GetStdHandle(STD_OUTPUT_HANDLE)) {
  wchar_t dir[MAX_PATH];
  wchar_t path[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"out", 0, path);
  file_.reset(CreateFileW(path, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          CREATE_ALWAYS, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  // From here on, anything written through the process's standard output handle lands in the file.
  SetStdHandle(STD_OUTPUT_HANDLE, file_.get());
}

// Restores the previous handle only when Take has not already done so. This covers a test that
// stops before it calls Take.
StdoutCapture::~StdoutCapture() {
  if (!restored_) SetStdHandle(STD_OUTPUT_HANDLE, previous_);
}

std::string StdoutCapture::Take() {
  // The handle is restored before reading, so nothing written after this point goes into the
  // captured text.
  SetStdHandle(STD_OUTPUT_HANDLE, previous_);
  restored_ = true;
  std::string text;
  // Writes leave the file pointer at the end, so it is rewound first. A second Take therefore
  // reads the whole file again.
  SetFilePointer(file_.get(), 0, nullptr, FILE_BEGIN);
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(file_.get(), buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  return text;
}

void StoreTest::SetUp() {
  // An ASSERT in SetUp ends the test before its body runs.
  ASSERT_TRUE(TheStore().read && TheStore().write) << "zvutils.dll or its ordinals not found";
  // The key name joins the test name and the process id. For a test named ReadsBack in process
  // 4242, the key ends in "ReadsBack-4242". Any leftover tree is deleted before the test starts.
  subkey_ = std::string("SOFTWARE\\KestruneTests\\") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
            "-" + std::to_string(GetCurrentProcessId());
  RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen(subkey_).c_str());
}

// Deleting the tree also removes the Crypt subkey and the pass phrase value under this test's key.
void StoreTest::TearDown() { RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen(subkey_).c_str()); }

// The value name is copied so that it is terminated. The data goes with an explicit length, so it
// may contain zero bytes.
HRESULT StoreTest::Write(std::string_view valueName, std::string_view data) const {
  const std::string name(valueName);
  return TheStore().write(Path().c_str(), name.c_str(), data.data(), static_cast<unsigned>(data.size()));
}

ReadResult StoreTest::Read(const char* valueName, unsigned capacity) const {
  // The buffer is filled with 'X' so that bytes the store never wrote stay visible. length goes in
  // as the capacity and comes back as whatever the store reports.
  std::string buffer(capacity, 'X');
  unsigned length = capacity;
  const HRESULT hr = TheStore().read(Path().c_str(), valueName, buffer.data(), &length);
  // On failure, the whole buffer and the reported length are returned untouched.
  if (hr != S_OK) return {hr, buffer, length};
  // On success the reported length must not count the terminator. With capacity 600 and stored
  // text "abc", the length is 3, buffer[3] is '\0' and the text is "abc".
  EXPECT_LT(length, capacity);
  EXPECT_EQ(buffer[length], '\0') << "text not terminated";
  return {hr, buffer.substr(0, length), length};
}

std::vector<RawValue> StoreTest::CryptValues() const {
  std::vector<RawValue> values;
  HKEY raw = nullptr;
  // A missing Crypt subkey gives an empty list.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen(subkey_ + "\\Crypt").c_str(), 0, KEY_READ, &raw) != ERROR_SUCCESS)
    return values;
  const kit::UniqueRegKey crypt(raw);
  for (DWORD i = 0;; ++i) {
    char name[1024];
    // Both sizes are in/out parameters, so they are reset on every index. Enumeration stops at the
    // first non-success, which includes a name over 1024 bytes or data over 4096 bytes.
    DWORD nameLength = sizeof name;
    BYTE data[4096];
    DWORD dataSize = sizeof data;
    DWORD type = 0;
    if (RegEnumValueA(crypt.get(), i, name, &nameLength, nullptr, &type, data, &dataSize) != ERROR_SUCCESS) break;
    // On return, nameLength counts the name's characters without the terminator.
    values.push_back({std::string(name, nameLength), type, reference::Bytes(data, data + dataSize)});
  }
  return values;
}

void StoreTest::PutRaw(const std::string& name, DWORD type, const reference::Bytes& data) const {
  kit::UniqueRegKey crypt;
  // Creates the Crypt subkey when it is absent. A failed ASSERT_EQ returns from this void
  // function.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kit::Widen(subkey_ + "\\Crypt").c_str(), 0, nullptr, 0, KEY_WRITE,
                            nullptr, crypt.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExA(crypt.get(), name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size())),
            ERROR_SUCCESS);
}

// Writes the pass phrase value at the root of the test key, not under Crypt. The caller chooses
// the type and size, so a test can store a value of the wrong type.
void StoreTest::SetPhraseSetting(DWORD type, const void* data, DWORD size) const {
  kit::UniqueRegKey key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kit::Widen(subkey_).c_str(), 0, nullptr, 0, KEY_WRITE, nullptr,
                            key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key.get(), L"SecureRegPassPhrase", 0, type, static_cast<const BYTE*>(data), size),
            ERROR_SUCCESS);
}

reference::Bytes PlainRecord(std::string_view payload, std::string_view digits) {
  reference::Bytes plain(1024);
  // The filler is i*7%255+1, which always lies in 1..255 and is never zero. Bytes 0, 1 and 2 are
  // 1, 8 and 15.
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 % 255 + 1);
  // The digits overwrite the filler from offset 157 and the payload from offset 160. The payload
  // must fit in the 864 bytes that remain.
  std::copy(digits.begin(), digits.end(), plain.begin() + 157);
  std::copy(payload.begin(), payload.end(), plain.begin() + 160);
  return plain;
}

}  // namespace storetest
