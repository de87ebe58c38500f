// zvutils.dll through its ordinals: stored names and records checked with the reference cipher, round
// trips, refused arguments, damaged records and the printed failure texts.
#include <algorithm>
#include <functional>
#include <thread>

#include "StoreFixture.h"
#include "kit/text/Utf.h"
#include "kit/win/ExportTable.h"

namespace storetest {
namespace {

// Six value names kept together in one "Crypt" subkey; each must encipher to a stored name with no
// zero byte, which is checked below.
const char* const kProgramValueNames[] = {"ZelvoPassword",   "LastPassword",    "ProxyPassword",
                                          "ShippingStreet1", "BillingCCNumber", "Blocked"};

// Three zero-padded digits, as the record holds them: 7 gives "007", 512 gives "512".
std::string Digits(std::size_t n) {
  char b[8];
  std::snprintf(b, sizeof b, "%03zu", n);
  return b;
}

// A deciphered record must be the layout: filler 1 to 255, three digits, the payload, filler 1 to 255.
void ExpectLayout(const reference::Bytes& plain, std::string_view payload) {
  // Offsets 157 and 160 are the prefix size and payload offset written out, so a change to the
  // record's layout fails here; the filler checks rely on random bytes being 1 to 255.
  ASSERT_EQ(plain.size(), 1024u);
  EXPECT_EQ(std::count(plain.begin(), plain.begin() + 157, 0), 0) << "zero byte in the prefix";
  EXPECT_EQ(std::string(plain.begin() + 157, plain.begin() + 160), Digits(payload.size()));
  EXPECT_EQ(std::string(plain.begin() + 160, plain.begin() + 160 + payload.size()), payload);
  EXPECT_EQ(std::count(plain.begin() + 160 + payload.size(), plain.end(), 0), 0) << "zero byte in the filler";
}

// An empty name in an export entry means the ordinal is exported without a name, so exactly
// ordinals 100 and 101 with no names are expected.
TEST(StoreExports, OrdinalsOnlyWithoutNames) {
  ASSERT_TRUE(TheStore().module);
  const std::vector<kit::Export> expected = {{"", 100}, {"", 101}};
  EXPECT_EQ(kit::ReadExports(TheStore().module.get()), expected);
}

// Every case writes the same value name, so the Crypt subkey must hold one value after each write;
// payloads cover empty, UTF-8, lengths just under and over 260, and the 512-byte maximum.
TEST_F(StoreTest, StoredNameAndRecordMatchTheReferenceCipher) {
  const std::string cases[] = {"", "x", "correct horse battery staple", "Z\xC3\xBCrich-Stra\xC3\x9F" "e 5",
                               std::string(259, 'p'), std::string(260, 'q'), std::string(512, 'r')};
  for (const std::string& payload : cases) {
    SCOPED_TRACE(payload.size());
    ASSERT_EQ(Write("Secret", payload), S_OK);
    const auto values = CryptValues();
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0].name, reference::EncipheredName(kBuiltInPhrase, "Secret"));
    EXPECT_EQ(values[0].type, static_cast<DWORD>(REG_BINARY));
    ExpectLayout(reference::StoreCipher(kBuiltInPhrase, values[0].data), payload);
    const ReadResult r = Read("Secret");
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.text, payload);
  }
}

// Records built only by the reference cipher must read back through the store; in the last case
// the digits say 7 but the text stops at the zero, giving "abc" with length 3.
TEST_F(StoreTest, RecordEncipheredElsewhereReadsBack) {
  const struct {
    const char* what;
    std::string payload;
    const char* digits;
    std::string text;
  } cases[] = {
      {"text", "from another machine", "020", "from another machine"},
      {"empty", "", "000", ""},
      {"longest", std::string(512, 'z'), "512", std::string(512, 'z')},
      {"zero inside ends the text", std::string("abc\0def", 7), "007", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutRaw(reference::EncipheredName(kBuiltInPhrase, "Foreign"), REG_BINARY,
           reference::StoreCipher(kBuiltInPhrase, PlainRecord(c.payload, c.digits)));
    const ReadResult r = Read("Foreign");
    EXPECT_EQ(r.hr, S_OK);
    EXPECT_EQ(r.text, c.text);
    EXPECT_EQ(r.length, c.text.size());
  }
}

// The setting is hashed as UTF-8, so the reference matches only with kit::Narrow of the phrase;
// once it is deleted, the built-in phrase enciphers "Secret" to another name and the read finds no
// value, S_FALSE.
TEST_F(StoreTest, PassPhraseSettingReplacesTheBuiltInPhrase) {
  const std::wstring phrase = L"an installer's own phrase \u00E9";
  SetPhraseSetting(REG_SZ, phrase.c_str(), static_cast<DWORD>((phrase.size() + 1) * sizeof(wchar_t)));
  ASSERT_EQ(Write("Secret", "under the setting"), S_OK);
  const auto values = CryptValues();
  ASSERT_EQ(values.size(), 1u);
  const std::string utf8 = kit::Narrow(phrase);
  EXPECT_EQ(values[0].name, reference::EncipheredName(utf8, "Secret"));
  ExpectLayout(reference::StoreCipher(utf8, values[0].data), "under the setting");
  EXPECT_EQ(Read("Secret").text, "under the setting");

  // Without the setting the built-in phrase names another value: the one written is not found.
  kit::UniqueRegKey key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen(Subkey()).c_str(), 0, KEY_SET_VALUE, key.put()),
            ERROR_SUCCESS);
  ASSERT_EQ(RegDeleteValueW(key.get(), L"SecureRegPassPhrase"), ERROR_SUCCESS);
  EXPECT_EQ(Read("Secret").hr, S_FALSE);
}

// Each unusable setting makes the phrase length 0, so derivation stops at hashing; read and write
// print their own step texts, joined with no separator because PrintFailure adds no line end.
TEST_F(StoreTest, UnusablePassPhraseSettingFailsInsteadOfFallingBack) {
  const DWORD number = 5;
  const std::wstring tooLong(400, L'7');
  const struct {
    const char* what;
    DWORD type;
    const void* data;
    DWORD size;
  } cases[] = {
      {"empty text", REG_SZ, L"", sizeof(wchar_t)},
      {"not a text", REG_DWORD, &number, sizeof number},
      {"longer than the phrase buffer", REG_SZ, tooLong.c_str(), static_cast<DWORD>(tooLong.size() * sizeof(wchar_t))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SetPhraseSetting(c.type, c.data, c.size);
    StdoutCapture out;
    EXPECT_EQ(Write("Secret", "kept out"), E_FAIL);
    EXPECT_EQ(Read("Secret").hr, E_FAIL);
    EXPECT_EQ(out.Take(),
              "Failed at WriteSecureRegData(), CryptHashData()Failed at ReadSecureRegData(), dwLength = 0");
    // The key derivation fails before any value is set, so the Crypt subkey stays empty.
    EXPECT_TRUE(CryptValues().empty());
  }
}

// Argument checks throw before the key is opened, so they print one text; a bad root prints two,
// first get_base_key's own text, then the caller's.
TEST_F(StoreTest, RefusesBadArgumentsAndWritesNothing) {
  const std::string longName(260, 'n');
  const std::string longSubkey = "HKEY_CURRENT_USER\\" + std::string(257, 'k');
  const std::string path = Path();
  char buffer[64];
  unsigned length = sizeof buffer;
  auto write = [](const char* key, const char* name, const void* data, unsigned n) {
    return TheStore().write(key, name, data, n);
  };
  auto read = [&](const char* key, const char* name, char* b, unsigned* l) { return TheStore().read(key, name, b, l); };
  const std::string badWrite = "Failed at WriteSecureRegData(), arguments";
  const std::string badRead = "Failed at ReadSecureRegData(), arguments";
  const std::string noRootWrite =
      "Failed at get_base_key(), base key unrecognizedFailed at WriteSecureRegData(), get_base_key()";
  const struct {
    const char* what;
    std::function<HRESULT()> call;
    HRESULT hr;
    std::string printed;
  } cases[] = {
      {"write: no key", [&] { return write(nullptr, "v", "d", 1); }, E_INVALIDARG, badWrite},
      {"write: empty key", [&] { return write("", "v", "d", 1); }, E_INVALIDARG, badWrite},
      {"write: no name", [&] { return write(path.c_str(), nullptr, "d", 1); }, E_INVALIDARG, badWrite},
      {"write: 260-character name", [&] { return write(path.c_str(), longName.c_str(), "d", 1); }, E_INVALIDARG,
       badWrite},
      {"write: no data", [&] { return write(path.c_str(), "v", nullptr, 0); }, E_INVALIDARG, badWrite},
      {"write: 513 bytes", [&] { return write(path.c_str(), "v", std::string(513, 'd').c_str(), 513); },
       E_INVALIDARG, badWrite},
      {"write: unknown root", [&] { return write("HKEY_NOWHERE\\SOFTWARE\\x", "v", "d", 1); }, E_FAIL, noRootWrite},
      {"write: root not at the start",
       [&] { return write(("SOFTWARE\\" + path).c_str(), "v", "d", 1); }, E_FAIL, noRootWrite},
      {"write: root without subkey", [&] { return write("HKEY_CURRENT_USER", "v", "d", 1); }, E_FAIL, noRootWrite},
      {"write: subkey of 257 characters", [&] { return write(longSubkey.c_str(), "v", "d", 1); }, E_FAIL,
       "Failed at get_base_key(), argumentsFailed at WriteSecureRegData(), get_base_key()"},
      {"read: no key", [&] { return read(nullptr, "v", buffer, &length); }, E_INVALIDARG, badRead},
      {"read: no name", [&] { return read(path.c_str(), nullptr, buffer, &length); }, E_INVALIDARG, badRead},
      {"read: 260-character name", [&] { return read(path.c_str(), longName.c_str(), buffer, &length); },
       E_INVALIDARG, badRead},
      {"read: no buffer", [&] { return read(path.c_str(), "v", nullptr, &length); }, E_INVALIDARG, badRead},
      {"read: no length", [&] { return read(path.c_str(), "v", buffer, nullptr); }, E_INVALIDARG, badRead},
      {"read: unknown root", [&] { return read("HKEY_NOWHERE\\x", "v", buffer, &length); }, E_FAIL,
       "Failed at get_base_key(), base key unrecognizedFailed at ReadSecureRegData(), get_base_key()"},
  };
  // Each case gets its own capture so one call's printed text cannot leak into the next case's
  // expectation.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StdoutCapture out;
    EXPECT_EQ(c.call(), c.hr);
    EXPECT_EQ(out.Take(), c.printed);
  }
  EXPECT_TRUE(CryptValues().empty());
}

// The caller's key is absent at first, so the first read fails opening Crypt and prints
// "RegOpenKey()"; after another value is written, Crypt exists and the miss comes from the value
// query instead.
TEST_F(StoreTest, MissingValuesReadAsAbsent) {
  kit::UniqueRegKey probe;
  ASSERT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen(Subkey()).c_str(), 0, KEY_READ, probe.put()), ERROR_SUCCESS);
  {
    StdoutCapture out;
    EXPECT_EQ(Read("Never").hr, S_FALSE);
    EXPECT_EQ(out.Take(), "Failed at ReadSecureRegData(), RegOpenKey()");
  }
  // Opening the caller's key for a read creates it.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen(Subkey()).c_str(), 0, KEY_READ, probe.put()), ERROR_SUCCESS);

  ASSERT_EQ(Write("Other", "x"), S_OK);
  StdoutCapture out;
  EXPECT_EQ(Read("Never").hr, S_FALSE);
  EXPECT_EQ(out.Take(), "Failed at ReadSecureRegData(), RegQueryValueEx()");
}

// One key stream enciphers both records, yet fresh random prefix and filler make them differ; the
// name enciphers identically, so each write replaces the one value.
TEST_F(StoreTest, RewritingKeepsOneValueWithFreshFiller) {
  ASSERT_EQ(Write("Secret", "same text"), S_OK);
  const auto first = CryptValues();
  ASSERT_EQ(Write("Secret", "same text"), S_OK);
  const auto second = CryptValues();
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_NE(first[0].data, second[0].data) << "two records of one text must differ";
  EXPECT_EQ(Read("Secret").text, "same text");

  ASSERT_EQ(Write("Secret", "second text"), S_OK);
  EXPECT_EQ(CryptValues().size(), 1u);
  EXPECT_EQ(Read("Secret").text, "second text");
}

// *length counts the terminator on input: the 10-character text needs 11 bytes, and with 10 the
// size check fails before anything is copied, so the buffer keeps its earlier contents.
TEST_F(StoreTest, BufferMustHoldTextAndTerminator) {
  const std::string secret = "0123456789";
  ASSERT_EQ(Write("Secret", secret), S_OK);
  const ReadResult exact = Read("Secret", static_cast<unsigned>(secret.size() + 1));
  EXPECT_EQ(exact.hr, S_OK);
  EXPECT_EQ(exact.text, secret);

  StdoutCapture out;
  const ReadResult tooSmall = Read("Secret", static_cast<unsigned>(secret.size()));
  EXPECT_EQ(tooSmall.hr, E_OUTOFMEMORY);
  EXPECT_EQ(tooSmall.text, std::string(secret.size(), 'X')) << "nothing may be copied";
  EXPECT_EQ(out.Take(), "Failed at ReadSecureRegData(), Buffer is not large enough");
}

// Different checks give the same text: a short, long or empty value or a wrong type fails the size
// and type test (too long gives ERROR_MORE_DATA), bad digits fail PayloadLength.
TEST_F(StoreTest, DamagedRecordsFailClearly) {
  const std::string name = reference::EncipheredName(kBuiltInPhrase, "Secret");
  const reference::Bytes good = reference::StoreCipher(kBuiltInPhrase, PlainRecord("secret", "006"));
  reference::Bytes garbage(1024);
  for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<std::uint8_t>(i * 31 + 17);
  const reference::Bytes garbagePlain = reference::StoreCipher(kBuiltInPhrase, garbage);
  // Guards that the garbage, once deciphered, has no valid digits, so that case really is damaged.
  ASSERT_FALSE(std::all_of(garbagePlain.begin() + 157, garbagePlain.begin() + 160, ::isdigit));

  const struct {
    const char* what;
    DWORD type;
    reference::Bytes data;
  } cases[] = {
      {"one byte short", REG_BINARY, reference::Bytes(good.begin(), good.end() - 1)},
      {"one byte long", REG_BINARY, [&] { auto d = good; d.push_back(1); return d; }()},
      {"empty", REG_BINARY, {}},
      {"not binary", REG_NONE, good},
      {"length digits not decimal", REG_BINARY, reference::StoreCipher(kBuiltInPhrase, PlainRecord("secret", "0x6"))},
      {"length above 512", REG_BINARY, reference::StoreCipher(kBuiltInPhrase, PlainRecord("secret", "513"))},
      {"garbage", REG_BINARY, garbage},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PutRaw(name, c.type, c.data);
    StdoutCapture out;
    const ReadResult r = Read("Secret");
    EXPECT_EQ(r.hr, E_FAIL);
    EXPECT_EQ(out.Take(), "Failed at ReadSecureRegData(), damaged record");
  }
}

// The process id keeps the subkey unique per run; the Crypt handle is closed before RegDeleteTreeW
// removes the test's tree.
TEST_F(StoreTest, OpensPathsUnderHkeyUsers) {
  const std::string subkey = ".DEFAULT\\Software\\KestruneTests\\zvutils-" + std::to_string(GetCurrentProcessId());
  const std::string path = "HKEY_USERS\\" + subkey;
  ASSERT_EQ(TheStore().write(path.c_str(), "Secret", "under users", 11), S_OK);
  kit::UniqueRegKey crypt;
  EXPECT_EQ(RegOpenKeyExW(HKEY_USERS, kit::Widen(subkey + "\\Crypt").c_str(), 0, KEY_READ, crypt.put()),
            ERROR_SUCCESS);
  char buffer[32];
  unsigned length = sizeof buffer;
  EXPECT_EQ(TheStore().read(path.c_str(), "Secret", buffer, &length), S_OK);
  EXPECT_EQ(std::string(buffer, length), "under users");
  crypt.reset();
  RegDeleteTreeW(HKEY_USERS, kit::Widen(subkey).c_str());
}

TEST_F(StoreTest, NameWhoseCipherHoldsAZeroIsRefused) {
  // A name whose fifth enciphered byte is zero: the registry would see only its first four, which are
  // the enciphered form of "Zero".
  const reference::Bytes stream = reference::StoreCipher(kBuiltInPhrase, reference::Bytes(5, 0));
  // A zero stream byte would make the colliding name hold a zero and end at "Zero" itself, so the
  // test needs it nonzero.
  ASSERT_NE(stream[4], 0);
  const std::string colliding = std::string("Zero") + static_cast<char>(stream[4]);
  ASSERT_EQ(Write("Zero", "mine"), S_OK);

  StdoutCapture out;
  // Both calls refuse the name with E_INVALIDARG, leaving the value written under "Zero"
  // unchanged.
  EXPECT_EQ(Write(colliding, "would overwrite"), E_INVALIDARG);
  EXPECT_EQ(Read(colliding.c_str()).hr, E_INVALIDARG);
  EXPECT_EQ(out.Take(),
            "Failed at WriteSecureRegData(), value name enciphers to a zero byte"
            "Failed at ReadSecureRegData(), value name enciphers to a zero byte");
  EXPECT_EQ(Read("Zero").text, "mine");
  EXPECT_EQ(CryptValues().size(), 1u);
}

TEST_F(StoreTest, ProgramValuesLiveSideBySide) {
  for (const char* name : kProgramValueNames) ASSERT_EQ(Write(name, std::string("text of ") + name), S_OK) << name;
  const auto values = CryptValues();
  ASSERT_EQ(values.size(), std::size(kProgramValueNames));
  for (const char* name : kProgramValueNames) {
    const std::string stored = reference::EncipheredName(kBuiltInPhrase, name);
    EXPECT_EQ(stored.find('\0'), std::string::npos) << name;
    EXPECT_TRUE(std::any_of(values.begin(), values.end(), [&](const RawValue& v) { return v.name == stored; })) << name;
  }
  // Rewriting one value must leave the other five values and their texts unchanged.
  ASSERT_EQ(Write("Blocked", "TRUE"), S_OK);
  for (const char* name : kProgramValueNames)
    EXPECT_EQ(Read(name).text, std::string(name) == "Blocked" ? "TRUE" : std::string("text of ") + name) << name;
}

// The writer toggles "Blocked" while this thread reads; with calls serialised by the store's lock
// each read sees a whole record, so only the two texts can appear, never a damaged one.
TEST_F(StoreTest, WritesFromAnotherThreadDoNotDisturbReads) {
  ASSERT_EQ(Write("ZelvoPassword", "stays the same"), S_OK);
  ASSERT_EQ(Write("Blocked", "false"), S_OK);
  std::thread writer([this] {
    for (int i = 0; i < 100; ++i) EXPECT_EQ(Write("Blocked", i % 2 ? "TRUE" : "false"), S_OK);
  });
  for (int i = 0; i < 100; ++i) {
    const ReadResult password = Read("ZelvoPassword");
    EXPECT_EQ(password.hr, S_OK);
    EXPECT_EQ(password.text, "stays the same");
    const ReadResult blocked = Read("Blocked");
    EXPECT_EQ(blocked.hr, S_OK);
    EXPECT_TRUE(blocked.text == "TRUE" || blocked.text == "false") << blocked.text;
  }
  // The writer captures this, so it is joined before the fixture is torn down.
  writer.join();
}

}  // namespace
}  // namespace storetest
