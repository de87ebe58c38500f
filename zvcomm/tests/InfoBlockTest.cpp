// The information block of a transaction: sizes, layout, the blank billing address, and the
// relative/absolute round trip. Layouts follow the build's pointer size; the figures of the 32-bit
// module are checked where they hold.
#include "zvcomm/CommError.h"
#include "zvcomm/TransInfoLayout.h"
#include "zvcomm/Transaction.h"
#include "zvcomm/tests/FullTransaction.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// The pointer size of the build; layouts are computed from it, and the fixed byte figures are
// asserted only when it is 4.
constexpr size_t P = sizeof(void*);
constexpr bool k32Bit = P == 4;

// The header for i operations ends where the pointer of operation i begins, so InfoHeaderSize(i)
// is that pointer's offset; memcpy reads it without relying on alignment.
ZVCOPBLOCK* BlockAt(const CTransaction& t, size_t i) {
  ZVCOPBLOCK* block;
  std::memcpy(&block, t.InfoBase() + InfoHeaderSize(static_cast<WORD>(i)), sizeof block);
  return block;
}

// Reads a pointer-sized field at a byte offset, so any field can be checked whatever its declared
// type, including a 64-bit album id that holds an address.
uintptr_t FieldAt(const void* record, size_t offset) {
  uintptr_t value;
  std::memcpy(&value, static_cast<const BYTE*>(record) + offset, sizeof value);
  return value;
}

// The block's length is the cbSize in its own header.
std::vector<BYTE> Bytes(const CTransaction& t) {
  return std::vector<BYTE>(t.InfoBase(), t.InfoBase() + t.Info()->cbSize);
}

TEST(InfoBlock, ShareToOneAddressIsTheSmallestExample) {
  const char* address = "abc";
  ZVCSHAREINFO share{};
  share.ullAlbumId = 7000000123ull;
  share.usNumAddresses = 1;
  share.lpszAddresses[0] = address;
  const ZVCOPERATION operation{sizeof(ZVCOPERATION), ZVCOT_SHARE, &share};
  CTransaction t;
  t.Build(1, 0, 42, "u", "s", &operation, 1);

  const DWORD header = InfoHeaderSize(1);
  // The copy is the fixed part up to lpszAddresses, one pointer slot for the single address, and
  // the 4 bytes of "abc" with its terminator; on 32-bit that is 34 + 4 + 4 = 42.
  const DWORD copy = static_cast<DWORD>(offsetof(ZVCSHAREINFO, lpszAddresses) + P + 4);
  // The last 4 bytes are the user and source texts, "u" and "s" with their terminators. On 32-bit
  // that gives 54 for the header, 12 for the block record, 42 for the copy and 4 for the texts:
  // 112.
  const DWORD total = header + sizeof(ZVCOPBLOCK) + copy + 1 + 1 + 2;
  if (k32Bit) {
    EXPECT_EQ(header, 54u);
    EXPECT_EQ(copy, 42u);
    EXPECT_EQ(total, 112u);
  }
  const ZVCTRANSINFO* info = t.Info();
  EXPECT_EQ(info->cbSize, total);
  EXPECT_EQ(info->dwTransId, 42u);
  EXPECT_EQ(info->usNumOps, 1);
  EXPECT_EQ(reinterpret_cast<BYTE*>(info->lpszUserId), t.InfoBase() + total - 4);
  EXPECT_EQ(std::memcmp(t.InfoBase() + total - 4, "u\0s\0", 4), 0);

  const ZVCOPBLOCK* block = BlockAt(t, 0);
  EXPECT_EQ(reinterpret_cast<const BYTE*>(block), t.InfoBase() + header);
  EXPECT_EQ(block->cbSize, sizeof(ZVCOPBLOCK) + copy);
  EXPECT_EQ(block->dwType, static_cast<DWORD>(ZVCOT_SHARE));
  // A block's copy starts right after the block record.
  EXPECT_EQ(static_cast<const BYTE*>(block->lpCopy), reinterpret_cast<const BYTE*>(block) + sizeof(ZVCOPBLOCK));
  const auto* c = static_cast<const ZVCSHAREINFO*>(block->lpCopy);
  EXPECT_EQ(c->cbSize, copy);
  EXPECT_EQ(c->ullAlbumId, 7000000123ull);
  // Texts left unset stay null in the copy; no empty string is made for them.
  EXPECT_EQ(c->lpszSubject, nullptr);
  EXPECT_EQ(c->lpszMessage, nullptr);
  // The single address slot points just past itself, at the copied text.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(FieldAt(c, offsetof(ZVCSHAREINFO, lpszAddresses))),
            reinterpret_cast<const BYTE*>(c) + offsetof(ZVCSHAREINFO, lpszAddresses) + P);
  EXPECT_STREQ(reinterpret_cast<const char*>(FieldAt(c, offsetof(ZVCSHAREINFO, lpszAddresses))), "abc");
}

TEST(InfoBlock, UploadWithoutImagesIsItsFixedPartAndTexts) {
  ZVCUPLOADINFO upload{};
  upload.lpszAlbumName = "Trip";
  upload.lpszUploadSource = "KESTRUNE_WIN_3_0";
  upload.dwPurchaseLink = 5;
  const ZVCOPERATION operation{sizeof(ZVCOPERATION), ZVCOT_UPLOAD, &upload};
  // With no images, the copy is the fixed part up to lpImages plus the two set texts with
  // terminators, 5 and 17 bytes; the null description adds nothing.
  const DWORD size = UploadCopySize(upload);
  EXPECT_EQ(size, offsetof(ZVCUPLOADINFO, lpImages) + 5 + 17);
  if (k32Bit) {
    EXPECT_EQ(size, 36u + 5 + 17);
  }
  CTransaction t;
  t.Build(1, 0, 2, "ann", "src", &operation, 1);
  const auto* c = static_cast<const ZVCUPLOADINFO*>(t.FindCopy(ZVCOT_UPLOAD));
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->dwPurchaseLink, 1u);  // a host link becomes "not yet resolved"
  EXPECT_STREQ(c->lpszAlbumName, "Trip");
  EXPECT_EQ(c->lpszAlbumDesc, nullptr);
  // The first text follows the fixed part at once, so no room for image pointers is kept when
  // usNumImages is 0.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(c->lpszAlbumName), reinterpret_cast<const BYTE*>(c) + offsetof(ZVCUPLOADINFO, lpImages));
}

TEST(InfoBlock, BlocksChainAndCopiesLinkToTheUpload) {
  FullTransaction f;
  const ZVCTRANSINFO* info = f.t.Info();
  // Header for 3 operations, 3 block records, the three copies, then the user and source texts
  // given to Build (15 and 8 characters) with their two terminators.
  DWORD expected = InfoHeaderSize(3) + 3 * sizeof(ZVCOPBLOCK) + UploadCopySize(f.upload) + ShareCopySize(f.share) +
                   PurchaseCopySize(f.purchase) + 15 + 8 + 2;
  EXPECT_EQ(info->cbSize, expected);
  // Each block starts where the previous one ends by its cbSize, and the last one ends at the user
  // text.
  for (size_t i = 0; i + 1 < 3; ++i) {
    EXPECT_EQ(reinterpret_cast<BYTE*>(BlockAt(f.t, i + 1)), reinterpret_cast<BYTE*>(BlockAt(f.t, i)) + BlockAt(f.t, i)->cbSize);
  }
  EXPECT_EQ(reinterpret_cast<BYTE*>(BlockAt(f.t, 2)) + BlockAt(f.t, 2)->cbSize, reinterpret_cast<BYTE*>(info->lpszUserId));

  const void* upload = f.t.FindCopy(ZVCOT_UPLOAD);
  // In the copies, the share's album id and the purchase's upload link both hold the address of
  // the upload copy; that address is how both refer to the upload of the same transaction.
  EXPECT_EQ(FieldAt(f.t.FindCopy(ZVCOT_SHARE), offsetof(ZVCSHAREINFO, ullAlbumId)), reinterpret_cast<uintptr_t>(upload));
  EXPECT_EQ(f.Purchase()->dwUploadLink, reinterpret_cast<uintptr_t>(upload));
  const auto* images = static_cast<const ZVCUPLOADINFO*>(upload);
  EXPECT_EQ(images->lpImages[1]->ullPhotoId, 5000000001ull);
  EXPECT_STREQ(images->lpImages[1]->szPath, "C:\\t\\b.jpg");
  EXPECT_EQ(f.Purchase()->lpItems[0]->photos[1].index.dwImageIndex, 1u);
  // A shipping address is copied with the cbSize given by AddressCopySize, and its null second
  // street stays null.
  EXPECT_EQ(f.Purchase()->lppShipAddresses[0]->cbSize, AddressCopySize(f.ship));
  EXPECT_STREQ(f.Purchase()->lppShipAddresses[0]->lpszCity, "Springfield");
  EXPECT_EQ(f.Purchase()->lppShipAddresses[0]->lpszStreet2, nullptr);
  EXPECT_STREQ(f.Purchase()->lppShipAddresses[0]->szCountry, "US");
}

TEST(InfoBlock, MissingBillingAddressBecomesTenEmptyBuffers) {
  FullTransaction f;
  const ZVCADDRESS* billing = f.Purchase()->lpBillAddress;
  ASSERT_NE(billing, nullptr);
  if (k32Bit) {
    EXPECT_EQ(kBlankAddressSize, 2616u);
  }
  EXPECT_EQ(billing->cbSize, kBlankAddressSize);
  // Everything from bUnused on is the blank buffer area: ten 256-byte buffers, one per text field
  // in field order, so the city, the sixth field, sits at bUnused + 5 * 256.
  const size_t fields = offsetof(ZVCADDRESS, bUnused);
  const char* texts[] = {billing->lpszFirstName, billing->lpszLastName, billing->lpszExtra1, billing->lpszStreet1,
                         billing->lpszStreet2,   billing->lpszCity,     billing->lpszState,  billing->lpszPostalCode,
                         billing->lpszPhone,     billing->lpszExtra2};
  const BYTE* base = reinterpret_cast<const BYTE*>(billing);
  for (size_t k = 0; k < 10; ++k) {
    EXPECT_EQ(reinterpret_cast<const BYTE*>(texts[k]), base + fields + 256 * k) << k;
  }
  // Every byte of the buffers is zero, so each text reads as empty.
  for (size_t i = fields; i < kBlankAddressSize; ++i) ASSERT_EQ(base[i], 0) << i;
  // The items follow the billing address.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(f.Purchase()->lpItems[0]), base + kBlankAddressSize);
}

TEST(InfoBlock, RelativeFormUsesOffsetsAndComesBackExactly) {
  FullTransaction f;
  // Kept to compare byte for byte after the round trip.
  const std::vector<BYTE> original = Bytes(f.t);
  BYTE* base = f.t.InfoBase();
  const uintptr_t uploadOffset = static_cast<BYTE*>(f.t.FindCopy(ZVCOT_UPLOAD)) - base;
  const uintptr_t shareBlockOffset = reinterpret_cast<BYTE*>(BlockAt(f.t, 1)) - base;
  const auto* purchase = f.Purchase();
  // These offsets are taken while the pointers are still absolute; they are what the relative form
  // must contain.
  const uintptr_t billingInCopy = reinterpret_cast<const BYTE*>(purchase->lpBillAddress) - reinterpret_cast<const BYTE*>(purchase);
  const ZVCOPBLOCK* purchaseBlock = BlockAt(f.t, 2);
  const auto* purchaseCopy = static_cast<const BYTE*>(purchaseBlock->lpCopy);

  // The blocks are made relative before the header, because BlockAt reads the block pointers from
  // the header and needs them absolute.
  for (size_t i = 0; i < 3; ++i) MakeBlockRelative(base, BlockAt(f.t, i));
  f.t.MakeRelative();

  // The user text pointer becomes its offset from the block start: 25 bytes from the end, 16 for
  // the user text and 9 for the source text.
  EXPECT_EQ(FieldAt(base, offsetof(ZVCTRANSINFO, lpszUserId)), f.t.Info()->cbSize - 25);
  // The second block pointer, one pointer after lpOps, becomes the share block's offset from the
  // block start.
  EXPECT_EQ(FieldAt(base, offsetof(ZVCTRANSINFO, lpOps) + P), shareBlockOffset);
  // A copy pointer counts from its own block record, so it becomes sizeof(ZVCOPBLOCK).
  EXPECT_EQ(FieldAt(base + shareBlockOffset, offsetof(ZVCOPBLOCK, lpCopy)), sizeof(ZVCOPBLOCK));
  // A link to the upload counts from the start of the whole information block, unlike the copy
  // pointer.
  EXPECT_EQ(FieldAt(base + shareBlockOffset + sizeof(ZVCOPBLOCK), offsetof(ZVCSHAREINFO, ullAlbumId)), uploadOffset);
  // A null text stays 0 in the relative form.
  EXPECT_EQ(FieldAt(base + shareBlockOffset + sizeof(ZVCOPBLOCK), offsetof(ZVCSHAREINFO, lpszMessage)), 0u);
  // The billing address pointer counts from the purchase copy.
  EXPECT_EQ(FieldAt(purchaseCopy, offsetof(ZVCPURCHASEINFO, lpBillAddress)), billingInCopy);
  EXPECT_EQ(FieldAt(purchaseCopy, offsetof(ZVCPURCHASEINFO, dwUploadLink)), uploadOffset);
  // An address's own texts count from the address; the blank buffers sit right after its fields.
  EXPECT_EQ(FieldAt(purchaseCopy + billingInCopy, offsetof(ZVCADDRESS, lpszCity)), offsetof(ZVCADDRESS, bUnused) + 5 * 256);
  // The first argument works out to base + uploadOffset, the upload copy. Its purchase link keeps
  // the value 1 and is not turned into an offset.
  EXPECT_EQ(FieldAt(purchaseCopy + uploadOffset - (purchaseCopy - base), offsetof(ZVCUPLOADINFO, dwPurchaseLink)), 1u);

  // The header is made absolute first, so BlockAt again yields real block pointers for the blocks
  // that follow.
  f.t.MakeAbsolute();
  for (size_t i = 0; i < 3; ++i) MakeBlockAbsolute(base, BlockAt(f.t, i));
  EXPECT_EQ(Bytes(f.t), original);
}

TEST(InfoBlock, AMovedBlockResolvesIntoItsNewPlace) {
  FullTransaction f;
  BYTE* base = f.t.InfoBase();
  for (size_t i = 0; i < 3; ++i) MakeBlockRelative(base, BlockAt(f.t, i));
  f.t.MakeRelative();
  // The relative bytes are moved to a buffer at another address, so resolving must use the new
  // base and no pointer into the old buffer.
  std::vector<BYTE> moved(base, base + f.t.Info()->cbSize);  // as read back from an archive

  auto* info = reinterpret_cast<ZVCTRANSINFO*>(moved.data());
  // The header is resolved first, because the block pointers are then read from it.
  MakeHeaderAbsolute(info);
  for (size_t i = 0; i < info->usNumOps; ++i) {
    ZVCOPBLOCK* block;
    std::memcpy(&block, moved.data() + InfoHeaderSize(static_cast<WORD>(i)), sizeof block);
    MakeBlockAbsolute(moved.data(), block);
  }
  ZVCOPBLOCK* last;
  std::memcpy(&last, moved.data() + InfoHeaderSize(2), sizeof last);
  const auto* purchase = static_cast<const ZVCPURCHASEINFO*>(last->lpCopy);
  const BYTE* billing = reinterpret_cast<const BYTE*>(purchase->lpBillAddress);
  // The resolved billing address lies inside the new buffer.
  EXPECT_GT(billing, moved.data());
  EXPECT_LT(billing, moved.data() + moved.size());
  // The phone, the ninth text field, points at the ninth blank buffer.
  EXPECT_EQ(reinterpret_cast<const BYTE*>(purchase->lpBillAddress->lpszPhone), billing + offsetof(ZVCADDRESS, bUnused) + 8 * 256);
  EXPECT_STREQ(purchase->lppShipAddresses[0]->lpszFirstName, "Ann");
  EXPECT_STREQ(info->lpszSourceId, "KESTRUNE");
  ZVCOPBLOCK* first;
  std::memcpy(&first, moved.data() + InfoHeaderSize(0), sizeof first);
  // The purchase's upload link resolves to the moved upload copy, not the original one.
  EXPECT_EQ(purchase->dwUploadLink, reinterpret_cast<uintptr_t>(first->lpCopy));
}

TEST(InfoBlock, RecordsThatCannotBeCopiedAreRefused) {
  struct Case {
    const char* name;
    std::function<void(FullTransaction&)> spoil;
  };
  // Each case spoils one record of an otherwise valid full transaction.
  const Case cases[] = {
      {"image record too short", [](FullTransaction& f) { f.images[1].cbSize = 100; }},
      {"missing image", [](FullTransaction& f) { f.upload.lpImages[1] = nullptr; }},
      {"more images than the record holds", [](FullTransaction& f) { f.upload.usNumImages = 501; }},
      {"item shorter than its photos", [](FullTransaction& f) { f.item.cbSize = 20; }},
      {"missing shipping address", [](FullTransaction& f) { f.ships[0] = nullptr; }},
      {"unknown operation type", [](FullTransaction& f) { f.operations[2].dwType = 3; }},
  };
  // A fresh FullTransaction per case keeps one spoilt field out of the next case. Build must throw
  // a CommError carrying E_INVALIDARG; returning normally counts as a failure.
  for (const Case& c : cases) {
    FullTransaction f;
    c.spoil(f);
    CTransaction t;
    try {
      t.Build(9, 0, 78, "ann", "src", f.operations, 3);
      ADD_FAILURE() << c.name << ": accepted";
    } catch (const CommError& e) {
      EXPECT_EQ(e.hr(), E_INVALIDARG) << c.name;
    }
  }
}

}  // namespace
