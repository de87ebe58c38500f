// The program's binding of zvutils.dll: loading by full path and ordinal, the secure values under the
// settings key, and what is reported when the library, an entry point or a value is missing or broken.
#include "app/service/ZVUTILS.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"
#include "zvutils/SecureRegData.h"

namespace {

// These must equal the warning texts the binding reports for writes and reads.
constexpr char kWriteWarning[] = "Error encountered writing the secure registry folder";
constexpr char kReadWarning[] = "Error encountered reading the secure registry folder";

// n counts the characters copied, without the terminator; a failed call gives 0 and an empty path.
std::wstring ModulePath(HMODULE module) {
  wchar_t path[MAX_PATH];
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, n);
}

// Each test starts and ends with the library unloaded, a reporter collecting failures, and a
// registry key of its own.
class ZvutilsBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    ZVUTILS::FreeUtilsDLL();
    // The test name and process id keep tests and parallel runs from sharing values; TearDown
    // deletes this tree.
    appKey_ = std::string("KestruneTest-ZVUTILS-") + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
              "-" + std::to_string(GetCurrentProcessId());
    ZVUTILS::SetSecureFailureReporter([this](const ZVUTILS::SecureFailure& f) { failures_.push_back(f); });
  }
  void TearDown() override {
    // The reporter is cleared first because its lambda captures this, which does not outlive the
    // test.
    ZVUTILS::SetSecureFailureReporter({});
    ZVUTILS::FreeUtilsDLL();
    RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen("SOFTWARE\\Quorin\\" + appKey_).c_str());
  }

  // Counts the values under the key's Crypt subkey; returns 0 when that subkey was never created.
  std::size_t StoredValueCount() const {
    kit::UniqueRegKey crypt;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen("SOFTWARE\\Quorin\\" + appKey_ + "\\Crypt").c_str(), 0, KEY_READ,
                      crypt.put()) != ERROR_SUCCESS)
      return 0;
    DWORD count = 0;
    RegQueryInfoKeyW(crypt.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                     nullptr, nullptr);
    return count;
  }

  std::string appKey_;
  std::vector<ZVUTILS::SecureFailure> failures_;
};

TEST_F(ZvutilsBinding, LoadsTheStoreFromTheProgramFolderOnce) {
  // A stand-in without entry points planted under the store's name in the current folder must not be
  // the library that loads.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  const std::wstring plantDir = std::wstring(temp) + L"zvutils-plant-" + std::to_wstring(GetCurrentProcessId());
  CreateDirectoryW(plantDir.c_str(), nullptr);
  ASSERT_TRUE(CopyFileW(kit::Widen(kit::ProgramFolder() + "zvutils_lacks100.dll").c_str(),
                        (plantDir + L"\\zvutils.dll").c_str(), FALSE));
  wchar_t oldDir[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, oldDir);
  SetCurrentDirectoryW(plantDir.c_str());
  // A known non-zero mode, so the check after loading shows whether the mode is restored rather
  // than left at SEM_NOOPENFILEERRORBOX.
  const UINT previousMode = SetErrorMode(SEM_FAILCRITICALERRORS);

  // The planted copy lacks ordinal 100. A load that searched the current folder would throw
  // EntryPointMissing here.
  EXPECT_NO_THROW(ZVUTILS::LoadUtilsDLL());

  EXPECT_EQ(GetErrorMode(), static_cast<UINT>(SEM_FAILCRITICALERRORS)) << "error mode not restored";
  // Cleanup runs before the asserts below, so a failing assert cannot leave the process in the
  // planted folder.
  SetErrorMode(previousMode);
  SetCurrentDirectoryW(oldDir);
  DeleteFileW((plantDir + L"\\zvutils.dll").c_str());
  RemoveDirectoryW(plantDir.c_str());

  ASSERT_TRUE(ZVUTILS::UtilsLoaded());
  const HMODULE loaded = GetModuleHandleW(L"zvutils.dll");
  ASSERT_NE(loaded, nullptr);
  // Compares the loaded module's full path with the program folder's copy, ignoring case.
  EXPECT_EQ(CompareStringOrdinal(ModulePath(loaded).c_str(), -1,
                                 kit::Widen(kit::ProgramFolder() + "zvutils.dll").c_str(), -1, TRUE),
            CSTR_EQUAL);

  // The loaded flag returns before the file is touched, so this library is never mapped.
  ZVUTILS::LoadUtilsDLL("zvutils_lacks100.dll");  // loaded already: nothing happens, nothing is thrown
  EXPECT_EQ(GetModuleHandleW(L"zvutils_lacks100.dll"), nullptr);

  ZVUTILS::FreeUtilsDLL();  // the exit handler
  EXPECT_FALSE(ZVUTILS::UtilsLoaded());
  // Freeing the only reference unmaps the module.
  EXPECT_EQ(GetModuleHandleW(L"zvutils.dll"), nullptr);
}

TEST_F(ZvutilsBinding, ProgramValuesRoundTripUnderTheSettingsKey) {
  ZVUTILS::LoadUtilsDLL();
  ASSERT_TRUE(ZVUTILS::UtilsLoaded());
  // The values cover a non-ASCII text, one character, an empty text, and exactly 259 characters,
  // the most that fits with its terminator in a 260-byte buffer.
  const struct {
    const char* name;
    std::string text;
  } values[] = {
      {"ZelvoPassword", "p4ss w\xC3\xB6rd"}, {"LastPassword", "1"}, {"ProxyPassword", ""},
      {"ShippingStreet1", std::string(259, 's')}, {"BillingCCNumber", "4111111111111111"}, {"Blocked", "TRUE"},
  };
  for (const auto& v : values) ZVUTILS::SecureWrite(appKey_, v.name, v.text);
  for (const auto& v : values) EXPECT_EQ(ZVUTILS::SecureRead(appKey_, v.name), v.text) << v.name;
  EXPECT_EQ(StoredValueCount(), std::size(values));
  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, "NeverWritten"), "");
  // googletest evaluates the streamed message only on failure, so front() is never called on an
  // empty vector.
  EXPECT_TRUE(failures_.empty()) << failures_.front().message;
}

TEST_F(ZvutilsBinding, TextsTooLongForTheBuffersAreRefusedAndReported) {
  ZVUTILS::LoadUtilsDLL();
  ZVUTILS::SecureWrite(appKey_, "ZelvoPassword", "kept");
  // 260 characters: one more than fits with its terminator.
  const std::string longSecret(260, 'S');
  const std::string longName(260, 'N');

  ZVUTILS::SecureWrite(appKey_, "ZelvoPassword", longSecret);
  ZVUTILS::SecureWrite(appKey_, longName, "x");
  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, longName), "");
  // The fixed 34-character key prefix brings 240 characters to 274, past the limit, though 240
  // alone would fit.
  EXPECT_EQ(ZVUTILS::SecureRead(std::string(240, 'K'), "ZelvoPassword"), "");  // key text over 259

  // The failures arrive in call order: long data, long name on write, long name on read, long key
  // on read.
  ASSERT_EQ(failures_.size(), 4u);
  const char* routines[] = {"SecureWrite", "SecureWrite", "SecureRead", "SecureRead"};
  for (std::size_t i = 0; i < failures_.size(); ++i) {
    EXPECT_EQ(failures_[i].routine, routines[i]);
    EXPECT_EQ(failures_[i].warning, i < 2 ? kWriteWarning : kReadWarning);
    EXPECT_EQ(failures_[i].message.rfind("ERROR: ", 0), 0u) << failures_[i].message;
    EXPECT_EQ(failures_[i].message.find(longSecret), std::string::npos) << "secret in the trace";
  }
  // The refused write left the earlier value in place.
  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, "ZelvoPassword"), "kept");
}

TEST_F(ZvutilsBinding, StoreFailureIsReportedWithoutTheSecret) {
  // The store keeps up to 512 bytes, more than the program's read buffer holds.
  ZVUTILS::LoadUtilsDLL();
  // Writes straight through ordinal 101, so SecureWrite's 259-character limit does not apply.
  const auto write = reinterpret_cast<decltype(&WriteSecureRegData)>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"zvutils.dll"), MAKEINTRESOURCEA(101))));
  ASSERT_NE(write, nullptr);
  // 5 + 295 = 300 characters, more than the 260-byte read buffer holds.
  const std::string secret = "card " + std::string(295, '4');
  ASSERT_EQ(write(ZVUTILS::SecureKeyText(appKey_).c_str(), "BillingCCNumber", secret.data(),
                  static_cast<unsigned>(secret.size())),
            S_OK);

  // The read fails, and the message carries the code in the binding's "0x%08lX" form.
  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, "BillingCCNumber"), "");
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0].routine, "SecureRead");
  EXPECT_EQ(failures_[0].warning, kReadWarning);
  EXPECT_NE(failures_[0].message.find("ReadSecureRegData"), std::string::npos) << failures_[0].message;
  EXPECT_NE(failures_[0].message.find("0x8007000E"), std::string::npos) << failures_[0].message;
  EXPECT_EQ(failures_[0].message.find("card"), std::string::npos) << "secret in the trace";
}

TEST_F(ZvutilsBinding, MissingLibraryLeavesTheStoreUnloaded) {
  // A file that cannot be loaded leaves the store unloaded without throwing.
  EXPECT_NO_THROW(ZVUTILS::LoadUtilsDLL("zvutils-absent.dll"));
  EXPECT_FALSE(ZVUTILS::UtilsLoaded());

  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, "ZelvoPassword"), "");
  ZVUTILS::SecureWrite(appKey_, "Blocked", "TRUE");
  ASSERT_EQ(failures_.size(), 2u);
  EXPECT_EQ(failures_[0].routine, "SecureRead");
  EXPECT_EQ(failures_[0].warning, kReadWarning);
  EXPECT_EQ(failures_[1].routine, "SecureWrite");
  EXPECT_EQ(failures_[1].warning, kWriteWarning);
  // The write failure names only the value name, never the data.
  EXPECT_EQ(failures_[1].message.find("TRUE"), std::string::npos) << "data in the trace";
  EXPECT_EQ(StoredValueCount(), 0u);

  // Report checks the empty std::function and drops the failure.
  ZVUTILS::SetSecureFailureReporter({});  // no reporter: failures are dropped quietly
  EXPECT_EQ(ZVUTILS::SecureRead(appKey_, "ZelvoPassword"), "");
}

TEST_F(ZvutilsBinding, MissingEntryPointStopsTheStart) {
  const struct {
    const char* file;
    const char* ordinal;
  } cases[] = {{"zvutils_lacks100.dll", "ordinal 100"}, {"zvutils_lacks101.dll", "ordinal 101"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // The variable is cleared, so the value read later can only come from this load's DllMain.
    SetEnvironmentVariableW(L"KESTRUNE_STANDIN_ERROR_MODE", nullptr);
    // Mode 0 keeps the restored mode apart from the SEM_NOOPENFILEERRORBOX that ErrorModeScope
    // sets.
    const UINT previousMode = SetErrorMode(0);
    try {
      ZVUTILS::LoadUtilsDLL(c.file);
      ADD_FAILURE() << "no failure for a missing entry point";
    } catch (const ZVUTILS::EntryPointMissing& e) {
      const std::string what = e.what();
      EXPECT_EQ(what.rfind("ZVUTILS", 0), 0u) << what;
      EXPECT_NE(what.find(c.ordinal), std::string::npos) << what;
    }
    EXPECT_EQ(GetErrorMode(), 0u) << "error mode not restored";
    SetErrorMode(previousMode);
    wchar_t mode[16] = L"";
    GetEnvironmentVariableW(L"KESTRUNE_STANDIN_ERROR_MODE", mode, 16);
    // DllMain wrote the error mode it ran under, in decimal.
    EXPECT_EQ(std::wstring(mode), std::to_wstring(SEM_NOOPENFILEERRORBOX)) << "error mode while loading";
    EXPECT_FALSE(ZVUTILS::UtilsLoaded());
    // The local UniqueModule freed the library when the throw left LoadUtilsDLL.
    EXPECT_EQ(GetModuleHandleW(kit::Widen(c.file).c_str()), nullptr) << "library not freed";
  }
}

}  // namespace
