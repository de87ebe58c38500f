// Copies of the host's operation records and their pointer scheme.
#include "zvcomm/TransInfoLayout.h"

#include "zvcomm/CommError.h"

#include <cstring>
#include <iterator>

namespace {

// The stride of every pointer list in the copies: each entry is one pointer wide, so entry i sits
// i * kPointer bytes past the list's start.
constexpr size_t kPointer = sizeof(void*);
// An address copy keeps the bytes before this offset as the host gave them, and its texts are
// packed starting right here.
constexpr size_t kAddressFields = offsetof(ZVCADDRESS, bUnused);  // the fields, without the spare byte

// The text fields of an address, in the order their texts are laid out.
constexpr size_t kAddressTexts[] = {
    offsetof(ZVCADDRESS, lpszFirstName),  offsetof(ZVCADDRESS, lpszLastName), offsetof(ZVCADDRESS, lpszExtra1),
    offsetof(ZVCADDRESS, lpszStreet1),    offsetof(ZVCADDRESS, lpszStreet2),  offsetof(ZVCADDRESS, lpszCity),
    offsetof(ZVCADDRESS, lpszState),      offsetof(ZVCADDRESS, lpszPostalCode), offsetof(ZVCADDRESS, lpszPhone),
    offsetof(ZVCADDRESS, lpszExtra2)};

// Pointer-sized fields are read and written through memcpy: the records are packed.
uintptr_t Get(const BYTE* field) {
  uintptr_t value;
  std::memcpy(&value, field, sizeof value);
  return value;
}
void Set(BYTE* field, uintptr_t value) { std::memcpy(field, &value, sizeof value); }
void SetPointer(BYTE* field, const void* pointer) { Set(field, reinterpret_cast<uintptr_t>(pointer)); }
BYTE* PointerAt(const BYTE* field) { return reinterpret_cast<BYTE*>(Get(field)); }

// A null pointer stays 0 so that it still reads as absent after archiving; any other value becomes
// its distance from base, e.g. 0x5040 with base 0x5000 becomes 0x40.
void Relate(BYTE* field, const void* base) {
  if (const uintptr_t value = Get(field)) Set(field, value - reinterpret_cast<uintptr_t>(base));
}
void Resolve(BYTE* field, const void* base) {
  if (const uintptr_t value = Get(field)) Set(field, value + reinterpret_cast<uintptr_t>(base));
}
// A link between copies: 0 (none) and 1 (not yet resolved) stay as they are.
void RelateLink(BYTE* field, const void* info) {
  // Only values above 1 are addresses of another copy, so only they are made relative to the start
  // of the information block.
  if (Get(field) > 1) Relate(field, info);
}
void ResolveLink(BYTE* field, const void* info) {
  if (Get(field) > 1) Resolve(field, info);
}

// Counts the terminating zero, so "ab" takes 3 bytes; an absent text takes none, matching what
// PutText writes.
DWORD TextSize(const char* text) { return text ? static_cast<DWORD>(std::strlen(text) + 1) : 0; }

// Copies a present text at cursor and moves past it; gives its place, or null for an absent text.
const char* PutText(BYTE*& cursor, const char* text) {
  // An absent text writes nothing and leaves the cursor where it is, so its field stays null.
  if (!text) return nullptr;
  const size_t size = std::strlen(text) + 1;
  std::memcpy(cursor, text, size);
  const char* placed = reinterpret_cast<const char*>(cursor);
  cursor += size;
  return placed;
}

void CheckCount(size_t count) {
  // Each caller checks its counts before indexing any list, so a count above ZVC_MAXLISTENTRIES is
  // refused before the host's pointers are read.
  if (count > ZVC_MAXLISTENTRIES) ThrowHr(E_INVALIDARG);
}

const ZVCIMAGEINFO& Image(const ZVCUPLOADINFO& host, size_t i) {
  const ZVCIMAGEINFO* image = host.lpImages[i];
  // The whole cbSize bytes are copied later, so a record may be longer than ZVCIMAGEINFO but never
  // shorter.
  if (!image || image->cbSize < sizeof(ZVCIMAGEINFO)) ThrowHr(E_INVALIDARG);
  return *image;
}

const ZVCPURCHASEITEM& Item(const ZVCPURCHASEINFO& host, size_t i) {
  const ZVCPURCHASEITEM* item = host.lpItems[i];
  // The size must cover the fixed fields and every photo, e.g. three photos need offsetof(photos)
  // + 3 * sizeof(ZVCPURCHASEPHOTO); the photo count is bounded first so this product stays small.
  if (!item || item->usNumPhotos > ZVC_MAXLISTENTRIES ||
      item->cbSize < offsetof(ZVCPURCHASEITEM, photos) + item->usNumPhotos * sizeof(ZVCPURCHASEPHOTO)) {
    ThrowHr(E_INVALIDARG);
  }
  return *item;
}

const ZVCADDRESS& ShipAddress(const ZVCPURCHASEINFO& host, size_t i) {
  // Both a missing list and a missing entry are refused, since the size and copy passes
  // dereference each entry.
  if (!host.lppShipAddresses || !host.lppShipAddresses[i]) ThrowHr(E_INVALIDARG);
  return *host.lppShipAddresses[i];
}

// Copies an address; returns its size.
DWORD CopyAddress(const ZVCADDRESS& host, BYTE* copy) {
  // The text pointers copied here are host addresses; the loop below overwrites each with its
  // place in the copy, or null.
  std::memcpy(copy, &host, kAddressFields);
  BYTE* cursor = copy + kAddressFields;
  for (const size_t field : kAddressTexts) {
    SetPointer(copy + field, PutText(cursor, reinterpret_cast<const char*>(Get(reinterpret_cast<const BYTE*>(&host) + field))));
  }
  // The size is the same sum PurchaseCopySize adds up, so CopyPurchase's cursor and the size pass
  // agree on where each following record starts; it is written over the copy's leading DWORD.
  const DWORD size = AddressCopySize(host);
  std::memcpy(copy, &size, sizeof size);
  return size;
}

// Points each of the ten text fields at its own 256-byte buffer after the fields, e.g. the third
// at kAddressFields + 512; in the zero-filled copy each buffer reads as an empty text and every
// other field stays zero.
DWORD MakeBlankAddress(BYTE* copy) {
  for (size_t k = 0; k < std::size(kAddressTexts); ++k) {
    SetPointer(copy + kAddressTexts[k], copy + kAddressFields + k * kAddressTextBuffer);
  }
  std::memcpy(copy, &kBlankAddressSize, sizeof kBlankAddressSize);
  return kBlankAddressSize;
}

void RelateAddress(BYTE* address) {
  for (const size_t field : kAddressTexts) Relate(address + field, address);
}
void ResolveAddress(BYTE* address) {
  for (const size_t field : kAddressTexts) Resolve(address + field, address);
}

// Pointer fields of the copies, each at its offset in its record.
constexpr size_t kUploadImages = offsetof(ZVCUPLOADINFO, lpImages);
constexpr size_t kUploadTexts[] = {offsetof(ZVCUPLOADINFO, lpszAlbumName), offsetof(ZVCUPLOADINFO, lpszAlbumDesc),
                                   offsetof(ZVCUPLOADINFO, lpszUploadSource)};
constexpr size_t kShareAddresses = offsetof(ZVCSHAREINFO, lpszAddresses);
constexpr size_t kShareTexts[] = {offsetof(ZVCSHAREINFO, lpszSubject), offsetof(ZVCSHAREINFO, lpszMessage)};
constexpr size_t kPurchaseItems = offsetof(ZVCPURCHASEINFO, lpItems);

// Images and texts become offsets from the upload copy, the purchase link an offset from the
// information block. The image count is a plain field, so it reads the same in either form.
void ConvertUpload(BYTE* copy, BYTE* info, bool relative) {
  const auto* upload = reinterpret_cast<const ZVCUPLOADINFO*>(copy);
  const auto convert = relative ? &Relate : &Resolve;
  for (size_t i = 0; i < upload->usNumImages; ++i) convert(copy + kUploadImages + i * kPointer, copy);
  for (const size_t field : kUploadTexts) convert(copy + field, copy);
  (relative ? &RelateLink : &ResolveLink)(copy + offsetof(ZVCUPLOADINFO, dwPurchaseLink), info);
}

void ConvertShare(BYTE* copy, BYTE* info, bool relative) {
  const auto* share = reinterpret_cast<const ZVCSHAREINFO*>(copy);
  const auto convert = relative ? &Relate : &Resolve;
  for (size_t i = 0; i < share->usNumAddresses; ++i) convert(copy + kShareAddresses + i * kPointer, copy);
  for (const size_t field : kShareTexts) convert(copy + field, copy);
  // ullAlbumId is a link only when dwUseUploadAlbum is set; otherwise it is the host's album id
  // and must keep its value.
  if (share->dwUseUploadAlbum) (relative ? &RelateLink : &ResolveLink)(copy + offsetof(ZVCSHAREINFO, ullAlbumId), info);
}

void ConvertPurchase(BYTE* copy, BYTE* info, bool relative) {
  const auto* purchase = reinterpret_cast<const ZVCPURCHASEINFO*>(copy);
  BYTE* addressList = copy + offsetof(ZVCPURCHASEINFO, lppShipAddresses);
  BYTE* billing = copy + offsetof(ZVCPURCHASEINFO, lpBillAddress);
  if (relative) {
    // Inner pointers first, while the outer ones still lead to them.
    BYTE* list = PointerAt(addressList);
    for (size_t i = 0; i < purchase->dwNumAddresses; ++i) {
      RelateAddress(PointerAt(list + i * kPointer));
      Relate(list + i * kPointer, copy);
    }
    Relate(addressList, copy);
    RelateAddress(PointerAt(billing));
    Relate(billing, copy);
    for (size_t i = 0; i < purchase->dwNumItems; ++i) Relate(copy + kPurchaseItems + i * kPointer, copy);
    RelateLink(copy + offsetof(ZVCPURCHASEINFO, dwUploadLink), info);
  } else {
    // The reverse order: each outer pointer is made an address first, so the list and then each
    // address record can be reached.
    Resolve(addressList, copy);
    BYTE* list = PointerAt(addressList);
    for (size_t i = 0; i < purchase->dwNumAddresses; ++i) {
      Resolve(list + i * kPointer, copy);
      ResolveAddress(PointerAt(list + i * kPointer));
    }
    Resolve(billing, copy);
    ResolveAddress(PointerAt(billing));
    for (size_t i = 0; i < purchase->dwNumItems; ++i) Resolve(copy + kPurchaseItems + i * kPointer, copy);
    ResolveLink(copy + offsetof(ZVCPURCHASEINFO, dwUploadLink), info);
  }
}

void ConvertCopy(DWORD type, BYTE* copy, BYTE* info, bool relative) {
  switch (type) {
    case ZVCOT_UPLOAD:
      return ConvertUpload(copy, info, relative);
    case ZVCOT_SHARE:
      return ConvertShare(copy, info, relative);
    case ZVCOT_PURCHASE:
      return ConvertPurchase(copy, info, relative);
  }
  ThrowHr(E_INVALIDARG);
}

}  // namespace

// Layout: the fields before lpImages, one pointer per image, each image's cbSize bytes, then the
// three texts. E.g. two 40-byte images on a 64-bit build add 16 + 80 bytes to kUploadImages.
DWORD UploadCopySize(const ZVCUPLOADINFO& host) {
  CheckCount(host.usNumImages);
  DWORD size = static_cast<DWORD>(kUploadImages + host.usNumImages * kPointer);
  for (size_t i = 0; i < host.usNumImages; ++i) size += Image(host, i).cbSize;
  // The upload source is always copied; an absent one as an empty text.
  return size + TextSize(host.lpszAlbumName) + TextSize(host.lpszAlbumDesc) +
         TextSize(host.lpszUploadSource ? host.lpszUploadSource : "");
}

// Fields before lpszAddresses, one pointer per address, then subject, message and each address
// text; a null address text adds nothing.
DWORD ShareCopySize(const ZVCSHAREINFO& host) {
  CheckCount(host.usNumAddresses);
  DWORD size = static_cast<DWORD>(kShareAddresses + host.usNumAddresses * kPointer);
  size += TextSize(host.lpszSubject) + TextSize(host.lpszMessage);
  for (size_t i = 0; i < host.usNumAddresses; ++i) size += TextSize(host.lpszAddresses[i]);
  return size;
}

// The whole record plus every present text, e.g. an address with only a 5-character city gives
// sizeof(ZVCADDRESS) + 6.
DWORD AddressCopySize(const ZVCADDRESS& host) {
  DWORD size = sizeof(ZVCADDRESS);
  for (const size_t field : kAddressTexts) {
    size += TextSize(reinterpret_cast<const char*>(Get(reinterpret_cast<const BYTE*>(&host) + field)));
  }
  return size;
}

// Fields before lpItems, the item pointers and the shipping address pointers, each shipping
// address, the billing address or a blank one of kBlankAddressSize, then each item record. Both
// counts are checked before either list is touched.
DWORD PurchaseCopySize(const ZVCPURCHASEINFO& host) {
  CheckCount(host.dwNumItems);
  CheckCount(host.dwNumAddresses);
  DWORD size = static_cast<DWORD>(kPurchaseItems + (host.dwNumItems + host.dwNumAddresses) * kPointer);
  for (size_t i = 0; i < host.dwNumAddresses; ++i) size += AddressCopySize(ShipAddress(host, i));
  size += host.lpBillAddress ? AddressCopySize(*host.lpBillAddress) : kBlankAddressSize;
  for (size_t i = 0; i < host.dwNumItems; ++i) size += Item(host, i).cbSize;
  return size;
}

// Writes images, then name, description and source in the order UploadCopySize counts them; copy
// must be zero-filled and at least that size.
void CopyUpload(const ZVCUPLOADINFO& host, BYTE* copy) {
  auto* upload = reinterpret_cast<ZVCUPLOADINFO*>(copy);
  const size_t count = host.usNumImages;
  BYTE* cursor = copy + kUploadImages + count * kPointer;
  for (size_t i = 0; i < count; ++i) {
    const ZVCIMAGEINFO& image = Image(host, i);
    SetPointer(copy + kUploadImages + i * kPointer, cursor);
    std::memcpy(cursor, &image, image.cbSize);
    cursor += image.cbSize;
  }
  upload->lpszAlbumName = PutText(cursor, host.lpszAlbumName);
  upload->lpszAlbumDesc = PutText(cursor, host.lpszAlbumDesc);
  upload->lpszUploadSource = PutText(cursor, host.lpszUploadSource ? host.lpszUploadSource : "");
  upload->usDay = host.usDay;
  upload->usMonth = host.usMonth;
  upload->usYear = host.usYear;
  upload->usNumImages = host.usNumImages;
  upload->ullAlbumId = host.ullAlbumId;
  // The host's link becomes the flag 1, not yet resolved, which RelateLink and ResolveLink leave
  // as it is.
  upload->dwPurchaseLink = host.dwPurchaseLink ? 1 : 0;
  upload->cbSize = UploadCopySize(host);
}

void CopyShare(const ZVCSHAREINFO& host, BYTE* copy, ZVCUPLOADINFO* uploadCopy) {
  auto* share = reinterpret_cast<ZVCSHAREINFO*>(copy);
  share->dwUseUploadAlbum = host.dwUseUploadAlbum;
  if (host.dwUseUploadAlbum) {
    // The album field then holds the upload copy's address, a link between copies; with a null
    // uploadCopy it stays 0, which RelateLink also leaves alone.
    SetPointer(copy + offsetof(ZVCSHAREINFO, ullAlbumId), uploadCopy);
  } else {
    share->ullAlbumId = host.ullAlbumId;
  }
  share->usNumAddresses = host.usNumAddresses;
  share->dwConfirm = host.dwConfirm;
  share->dwAnonymous = host.dwAnonymous;
  const size_t count = host.usNumAddresses;
  BYTE* cursor = copy + kShareAddresses + count * kPointer;
  share->lpszSubject = PutText(cursor, host.lpszSubject);
  share->lpszMessage = PutText(cursor, host.lpszMessage);
  for (size_t i = 0; i < count; ++i) SetPointer(copy + kShareAddresses + i * kPointer, PutText(cursor, host.lpszAddresses[i]));
  share->cbSize = ShareCopySize(host);
}

void CopyPurchase(const ZVCPURCHASEINFO& host, BYTE* copy, ZVCUPLOADINFO* uploadCopy) {
  auto* purchase = reinterpret_cast<ZVCPURCHASEINFO*>(copy);
  // Without a host link the field stays 0 from the zero-filled copy; with one it holds
  // uploadCopy's address.
  if (host.dwUploadLink) SetPointer(copy + offsetof(ZVCPURCHASEINFO, dwUploadLink), uploadCopy);
  purchase->dwNumAddresses = host.dwNumAddresses;
  purchase->dwNumItems = host.dwNumItems;
  const size_t items = host.dwNumItems, addresses = host.dwNumAddresses;
  BYTE* list = copy + kPurchaseItems + items * kPointer;  // the shipping address pointers
  SetPointer(copy + offsetof(ZVCPURCHASEINFO, lppShipAddresses), list);
  BYTE* cursor = list + addresses * kPointer;
  for (size_t i = 0; i < addresses; ++i) {
    SetPointer(list + i * kPointer, cursor);
    cursor += CopyAddress(ShipAddress(host, i), cursor);
  }
  // The billing pointer always leads to a record, a blank one when the host gives none, so
  // ConvertPurchase can walk it unconditionally.
  SetPointer(copy + offsetof(ZVCPURCHASEINFO, lpBillAddress), cursor);
  cursor += host.lpBillAddress ? CopyAddress(*host.lpBillAddress, cursor) : MakeBlankAddress(cursor);
  for (size_t i = 0; i < items; ++i) {
    const ZVCPURCHASEITEM& item = Item(host, i);
    SetPointer(copy + kPurchaseItems + i * kPointer, cursor);
    std::memcpy(cursor, &item, item.cbSize);
    cursor += item.cbSize;
  }
  purchase->cbSize = PurchaseCopySize(host);
}

// The copy is converted while lpCopy is still an address, then lpCopy becomes an offset from the
// block itself.
void MakeBlockRelative(BYTE* info, ZVCOPBLOCK* block) {
  BYTE* copy = static_cast<BYTE*>(block->lpCopy);
  ConvertCopy(block->dwType, copy, info, true);
  Relate(reinterpret_cast<BYTE*>(block) + offsetof(ZVCOPBLOCK, lpCopy), block);
}

// The reverse order: lpCopy must be an address again before the copy can be reached.
void MakeBlockAbsolute(BYTE* info, ZVCOPBLOCK* block) {
  Resolve(reinterpret_cast<BYTE*>(block) + offsetof(ZVCOPBLOCK, lpCopy), block);
  ConvertCopy(block->dwType, static_cast<BYTE*>(block->lpCopy), info, false);
}

// The user and source texts and each block pointer become offsets from the header's start;
// usNumOps is a plain field and reads the same either way.
void MakeHeaderRelative(ZVCTRANSINFO* info) {
  BYTE* base = reinterpret_cast<BYTE*>(info);
  Relate(base + offsetof(ZVCTRANSINFO, lpszUserId), base);
  Relate(base + offsetof(ZVCTRANSINFO, lpszSourceId), base);
  for (size_t i = 0; i < info->usNumOps; ++i) Relate(base + offsetof(ZVCTRANSINFO, lpOps) + i * kPointer, base);
}

void MakeHeaderAbsolute(ZVCTRANSINFO* info) {
  BYTE* base = reinterpret_cast<BYTE*>(info);
  Resolve(base + offsetof(ZVCTRANSINFO, lpszUserId), base);
  Resolve(base + offsetof(ZVCTRANSINFO, lpszSourceId), base);
  for (size_t i = 0; i < info->usNumOps; ++i) Resolve(base + offsetof(ZVCTRANSINFO, lpOps) + i * kPointer, base);
}
