// The pending-transaction file of a transaction: its bytes, its reload, and damaged files.
#include "zvcomm/Archive.h"
#include "zvcomm/CommError.h"
#include "zvcomm/TransInfoLayout.h"
#include "zvcomm/Transaction.h"
#include "zvcomm/tests/FullTransaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<BYTE>;

// Writes the low width bytes of value, least significant first: Le(0x8001, 2) gives 01 80.
Bytes Le(unsigned long long value, int width) {
  Bytes bytes;
  for (int i = 0; i < width; ++i) bytes.push_back(static_cast<BYTE>(value >> (8 * i)));
  return bytes;
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}
Bytes Str(const char* text) { return Bytes(text, text + std::strlen(text)); }

// Serializes the transaction with its own Store into a fresh archive and returns those bytes.
Bytes Stored(CTransaction& t) {
  ArchiveWriter archive;
  t.Store(archive);
  return archive.Data();
}

// The information block in its offset form, taken from the transaction itself.
Bytes RelativeBlock(CTransaction& t) {
  // Operations turn relative before the transaction does and turn back after it. This way the
  // block is copied in offset form, and the transaction keeps its absolute pointers for the rest
  // of the test.
  const auto operations = t.Operations();
  for (CTransOp* operation : operations) operation->MakeRelative();
  t.MakeRelative();
  Bytes block(t.InfoBase(), t.InfoBase() + t.Info()->cbSize);
  t.MakeAbsolute();
  for (CTransOp* operation : operations) operation->MakeAbsolute();
  return block;
}

void LoadInto(CTransaction& t, const Bytes& file) {
  ArchiveReader archive(file.data(), file.size());
  // The context 0x5150 passed here is what the reload test later reads back from Context().
  t.Load(archive, 0x5150);
}

// The share of the smallest information block (112 bytes in the 32-bit module), stored while new.
struct SmallShare {
  ZVCSHAREINFO share{};
  ZVCOPERATION operation{sizeof(ZVCOPERATION), ZVCOT_SHARE, &share};
  CTransaction t;
  SmallShare() {
    share.ullAlbumId = 7000000123ull;
    share.usNumAddresses = 1;
    share.lpszAddresses[0] = "abc";
    // Build runs after the share is filled in, so t is built from the album id and the single
    // address abc.
    t.Build(1, 0, 42, "u", "s", &operation, 1);
  }
};

// The whole file of SmallShare as the 32-bit module writes it.
const BYTE kSmallShareFile32[] = {
    0x08, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x70, 0x00, 0x00, 0x00,  // state 8, previous 0, size 112
    0x70, 0x00, 0x00, 0x00, 0x2A, 0x00, 0x00, 0x00, 0x6C, 0x00, 0x00, 0x00, 0x6E, 0x00, 0x00, 0x00,  // header
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // start
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // end
    0x01, 0x00, 0x36, 0x00, 0x00, 0x00,                                                              // 1 block at 54
    0x36, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00,                          // block
    0x2A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7B, 0x86, 0x3B, 0xA1, 0x01, 0x00, 0x00, 0x00,  // share copy
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x01, 0x00, 0x26, 0x00, 0x00, 0x00, 'a', 'b', 'c', 0x00, 'u', 0x00, 's', 0x00,
    0x01, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00,                                                  // 1 operation, type 1
    0xFF, 0xFF, 0x01, 0x00, 0x0B, 0x00, 'C', 'T', 'r', 'a', 'n', 's', 'S', 'h', 'a', 'r', 'e',
    0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};                                               // 1, 0, not done

TEST(PendingFile, EveryKindOfOperationIsStoredAsItsObjectRecord) {
  FullTransaction f;
  // The stored second word is this running state, and a reload reports it as the previous state
  // (see the reload test).
  f.t.SetState(kStateUploads, kNoState);
  // The third operation of FullTransaction is the purchase, matching the upload, share, purchase
  // order of the expected records.
  auto* purchase = static_cast<CTransPurchase*>(f.t.Operations()[2]);
  ZVCSHIPPINGOPTION option{};
  option.ullShipCode = 0x0102030405ull;
  option.dwPrice = 799;
  // The text pair is name then description, yet the record below writes the empty description
  // (length 0) before the six bytes of Ground.
  purchase->AddShipping(0xA1, 0, {option}, {{"Ground", ""}});

  const Bytes file = Stored(f.t);
  const Bytes block = RelativeBlock(f.t);
  const Bytes expected = Cat({Le(8, 4), Le(kStateUploads, 4), Le(block.size(), 4), block, Le(3, 4),
                              // the upload: new class 1, object 2; stored as interrupted in its copy stage
                              Le(0, 4), Le(0xFFFF, 2), Le(1, 2), Le(15, 2), Str("CTransImgUpload"), Le(1, 2), Le(3, 2),
                              Le(0, 2),
                              // the share: new class 3, object 4
                              Le(1, 4), Le(0xFFFF, 2), Le(1, 2), Le(11, 2), Str("CTransShare"), Le(1, 2), Le(0, 2),
                              Le(0, 4),
                              // the purchase: one shipping record of one option, texts description first
                              Le(2, 4), Le(0xFFFF, 2), Le(1, 2), Le(14, 2), Str("CTransPurchase"), Le(1, 2), Le(0, 2),
                              Le(1, 4), Le(26, 4), Le(0xA1, 8), Le(0, 8), Le(1, 2), Le(24, 4), Le(0, 4), Le(6, 4),
                              Str("Ground"), Le(799, 4), Le(0x0102030405ull, 8)});
  EXPECT_EQ(file, expected);
  // Storing leaves the block as it was.
  EXPECT_EQ(f.Purchase()->lppShipAddresses[0]->lpszCity, std::string("Springfield"));
}

TEST(PendingFile, SmallShareMatchesTheFileOfTheModule) {
  SmallShare s;
  const Bytes file = Stored(s.t);
  const Bytes block = RelativeBlock(s.t);
  // The block follows the three four-byte words at the start, so it begins at byte 12; for
  // SmallShare its size is 112 in a 32-bit build.
  EXPECT_EQ(Bytes(file.begin() + 12, file.begin() + 12 + block.size()), block);
  // The whole-file comparison runs only where pointers are four bytes; other builds check only
  // where the block is placed.
  if (sizeof(void*) == 4) {
    EXPECT_EQ(file, Bytes(std::begin(kSmallShareFile32), std::end(kSmallShareFile32)));
  }
}

// The first tag of a class writes 0xFFFF, the schema, the name length and the name, and uses two
// numbers, one for the class and one for the object. A repeat writes only 0x8000 plus the class
// number.
TEST(PendingFile, SecondObjectOfAClassRefersBackToIt) {
  ArchiveWriter writer;
  writer.ClassTag("CTransImgUpload", 1);  // class 1, object 2
  writer.ClassTag("CTransShare", 1);      // class 3, object 4
  writer.ClassTag("CTransImgUpload", 1);  // object 5
  writer.ClassTag("CTransShare", 1);      // object 6
  const Bytes& data = writer.Data();
  const Bytes tail(data.end() - 4, data.end());
  // The last four bytes are therefore the two back-references: 0x8001 to CTransImgUpload and
  // 0x8003 to CTransShare.
  EXPECT_EQ(tail, Cat({Le(0x8001, 2), Le(0x8003, 2)}));

  ArchiveReader reader(data.data(), data.size());
  for (const char* name : {"CTransImgUpload", "CTransShare", "CTransImgUpload", "CTransShare"}) {
    EXPECT_EQ(reader.ClassTag(1), name);
  }
  // A fresh reader has read no class yet, so this back-reference must throw rather than return a
  // name.
  const Bytes foreign = Cat({Le(0x8002, 2)});  // an object, not a class
  ArchiveReader bad(foreign.data(), foreign.size());
  EXPECT_THROW(bad.ClassTag(1), CommError);
}

// Whatever state was stored, the reload comes back suspended, with session 0, the load context,
// and every operation interrupted. The stored previous state is the running state, unless that
// state was already suspended, in which case the earlier previous state is kept.
TEST(PendingFile, ReloadedTransactionWaitsSuspendedAndStoresTheSameBytes) {
  struct Case {
    const char* name;
    DWORD state, previous, storedPrevious;
  };
  const Case cases[] = {
      {"running uploads", kStateUploads, kNoState, kStateUploads},
      {"failing", kStateFailed, kStateShares, kStateFailed},
      {"already suspended keeps the state before", kStateSuspended, kStatePurchaseSecond, kStatePurchaseSecond},
  };
  for (const Case& c : cases) {
    FullTransaction f;
    auto* purchase = static_cast<CTransPurchase*>(f.t.Operations()[2]);
    // An order id and a masked card are set because a purchase lacking either one refuses to load
    // (see the next test).
    auto* copy = static_cast<ZVCPURCHASEINFO*>(purchase->Copy());
    copy->ullOrderId = 31337;
    std::strcpy(copy->szMaskedCard, "XXXXXXXXXXXX1111");
    ZVCSHIPPINGOPTION options[2]{};
    options[0].ullShipCode = 5;
    options[1].ullShipCode = 6;
    // The second argument becomes the ship code of the record (6 after reload), and the second
    // option's empty description reloads as a null pointer.
    purchase->AddShipping(0xA1, 6, {options[0], options[1]}, {{"Ground", "3-5 days"}, {"Air", ""}});
    f.t.SetState(c.state, c.previous);
    const Bytes file = Stored(f.t);

    CTransaction loaded;
    LoadInto(loaded, file);
    EXPECT_EQ(loaded.State(), kStateSuspended) << c.name;
    EXPECT_EQ(loaded.PreviousState(), c.storedPrevious) << c.name;
    EXPECT_EQ(loaded.Context(), 0x5150u) << c.name;
    EXPECT_EQ(loaded.Session(), 0u) << c.name;
    for (CTransOp* operation : loaded.Operations()) EXPECT_EQ(operation->Status(), kOpInterrupted) << c.name;
    // The upload reloads as interrupted, with kCopyStage kept as its previous status.
    EXPECT_EQ(loaded.Operations()[0]->PreviousStatus(), CTransImgUpload::kCopyStage) << c.name;
    const auto* loadedPurchase = static_cast<const ZVCPURCHASEINFO*>(loaded.FindCopy(ZVCOT_PURCHASE));
    // After loading, dwUploadLink holds the address of the reloaded upload copy.
    EXPECT_EQ(loadedPurchase->dwUploadLink, reinterpret_cast<uintptr_t>(loaded.FindCopy(ZVCOT_UPLOAD))) << c.name;
    EXPECT_STREQ(loadedPurchase->lppShipAddresses[0]->lpszCity, "Springfield") << c.name;
    const auto& shipping = static_cast<CTransPurchase*>(loaded.Operations()[2])->Shipping();
    ASSERT_EQ(shipping.size(), 1u) << c.name;
    EXPECT_EQ(shipping[0]->info.ullShipCode, 6u) << c.name;
    EXPECT_STREQ(shipping[0]->info.lpOptions[0].lpszDescription, "3-5 days") << c.name;
    EXPECT_EQ(shipping[0]->info.lpOptions[1].lpszDescription, nullptr) << c.name;

    // Stored again, byte for byte the same file.
    EXPECT_EQ(Stored(loaded), file) << c.name;
  }
}

TEST(PendingFile, PurchaseWithoutOrderOrCardCannotBeResumed) {
  struct Case {
    const char* name;
    ULONGLONG orderId;
    const char* masked;
  };
  // A zero order id or an empty masked card each make the load throw ZVC_E_NOTRESUMABLE.
  const Case cases[] = {{"no order yet", 0, "XXXX1111"}, {"card not yet given", 31337, ""}};
  for (const Case& c : cases) {
    FullTransaction f;
    auto* copy = static_cast<ZVCPURCHASEINFO*>(f.t.Operations()[2]->Copy());
    copy->ullOrderId = c.orderId;
    std::strcpy(copy->szMaskedCard, c.masked);
    CTransaction loaded;
    try {
      LoadInto(loaded, Stored(f.t));
      // Reached only when the load did not throw.
      ADD_FAILURE() << c.name;
    } catch (const CommError& e) {
      EXPECT_EQ(e.hr(), ZVC_E_NOTRESUMABLE) << c.name;
    }
  }
}

// Loading either refuses the file as damaged or gives a transaction that can be stored again.
void ExpectHandled(const Bytes& file, const std::string& what) {
  // A CommError with any other code fails the test. A load that succeeds is stored again, so its
  // rebuilt structures are walked.
  CTransaction loaded;
  try {
    LoadInto(loaded, file);
  } catch (const CommError& e) {
    if (e.hr() != kDamagedArchive && e.hr() != ZVC_E_NOTRESUMABLE) ADD_FAILURE() << what << ": " << e.what();
    return;
  }
  Stored(loaded);
}

TEST(PendingFile, TruncatedAndFlippedFilesAreRefusedWithoutHarm) {
  SmallShare s;
  FullTransaction f;
  // The purchase is given an order and a card so that the undamaged full file would load, which
  // leaves damage as the only reason to refuse.
  auto* copy = static_cast<ZVCPURCHASEINFO*>(f.t.Operations()[2]->Copy());
  copy->ullOrderId = 31337;
  std::strcpy(copy->szMaskedCard, "XXXX1111");
  for (const Bytes& file : {Stored(s.t), Stored(f.t)}) {
    // Every proper prefix, from empty up to one byte short, must throw kDamagedArchive, never
    // ZVC_E_NOTRESUMABLE or any other code.
    for (size_t length = 0; length < file.size(); ++length) {
      CTransaction loaded;
      const Bytes cut(file.begin(), file.begin() + length);
      ArchiveReader archive(cut.data(), cut.size());
      try {
        loaded.Load(archive, 0);
        ADD_FAILURE() << "cut at " << length;
      } catch (const CommError& e) {
        EXPECT_EQ(e.hr(), kDamagedArchive) << "cut at " << length;
      }
    }
    for (size_t at = 0; at < file.size(); ++at) {
      // Each byte is flipped in its lowest bit, its highest bit and all its bits. The result may
      // load or be refused, but only with the two codes ExpectHandled allows.
      for (const BYTE mask : {BYTE{0x01}, BYTE{0x80}, BYTE{0xFF}}) {
        Bytes spoiled = file;
        spoiled[at] ^= mask;
        ExpectHandled(spoiled, "byte " + std::to_string(at));
      }
    }
  }
}

TEST(PendingFile, ForeignFilesAreRefused) {
  SmallShare s;
  const Bytes file = Stored(s.t);
  Bytes foreignClass = file;
  // The file ends with the eleven-byte class name CTransShare followed by eight more bytes, so
  // this offset is the first byte of the name. It is replaced with a name of the same length.
  const size_t name = file.size() - 8 - 11;
  std::memcpy(foreignClass.data() + name, "CObjectXXXX", 11);
  Bytes trailing = file;
  // One extra byte after a complete file must also be refused, so the test requires the load to
  // consume the file exactly.
  trailing.push_back(0);
  const std::string text = "not a transaction at all, just some text in a file";
  const Bytes cases[] = {foreignClass, trailing, Bytes(text.begin(), text.end()), Bytes(64, 0xFF)};
  for (const Bytes& c : cases) {
    CTransaction loaded;
    EXPECT_THROW(LoadInto(loaded, c), CommError);
  }
}

}  // namespace
