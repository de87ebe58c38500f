// Checking an information block read from a file before any of its offsets is followed.
#include "zvcomm/TransInfoLayout.h"

#include "zvcomm/CommError.h"

#include <cstring>
#include <vector>

namespace {

// P is the width of one pointer field in the block, so a list of n pointer fields spans n * P
// bytes; for example, three entries on a 64-bit build span 24 bytes.
constexpr size_t P = sizeof(void*);

// These are the ten text fields of an address record that CheckAddress checks in turn. Each holds
// an offset from the start of that address, not from the start of the block.
constexpr size_t kAddressTexts[] = {
    offsetof(ZVCADDRESS, lpszFirstName),  offsetof(ZVCADDRESS, lpszLastName), offsetof(ZVCADDRESS, lpszExtra1),
    offsetof(ZVCADDRESS, lpszStreet1),    offsetof(ZVCADDRESS, lpszStreet2),  offsetof(ZVCADDRESS, lpszCity),
    offsetof(ZVCADDRESS, lpszState),      offsetof(ZVCADDRESS, lpszPostalCode), offsetof(ZVCADDRESS, lpszPhone),
    offsetof(ZVCADDRESS, lpszExtra2)};

// Offsets are positions from the start of the block; every check works on them, never on pointers.
class Checker {
 public:
  // error is the code that every failed check throws, so the caller decides what a malformed block
  // reports. info must have at least size readable bytes.
  Checker(const BYTE* info, size_t size, HRESULT error) : info_(info), size_(size), error_(error) {}

  void Require(bool condition) const {
    if (!condition) ThrowHr(error_);
  }
  // [at, at + length) lies inside [from, end).
  void Range(size_t at, size_t length, size_t from, size_t end) const {
    // at is compared with end before end - at is formed, so the subtraction cannot wrap. length is
    // compared with the room that is left, not at + length with end, so a huge length cannot
    // overflow. For example, with at 10 and range [0, 16), length 6 passes and length 7 fails.
    Require(at >= from && at <= end && length <= end - at);
  }
  // The field is read with memcpy, so it may sit at any alignment. It must lie wholly inside the
  // block.
  uintptr_t Field(size_t at) const {
    Range(at, P, 0, size_);
    uintptr_t value;
    std::memcpy(&value, info_ + at, P);
    return value;
  }
  template <typename T>
  T Value(size_t at) const {
    Range(at, sizeof(T), 0, size_);
    T value;
    std::memcpy(&value, info_ + at, sizeof(T));
    return value;
  }
  // A text field of the record at recordAt, relative to the record: absent, or a terminated text in [from, end).
  void Text(size_t recordAt, size_t fieldAt, size_t from, size_t end, bool required = false) const {
    // The stored value is an offset from recordAt. Zero means the text is absent, and that fails
    // only when required is set.
    const uintptr_t offset = Field(fieldAt);
    if (offset == 0) return Require(!required);
    // This bounds recordAt + offset by the block size before the sum is formed, so the position
    // cannot wrap.
    Require(offset <= size_ - recordAt);
    const size_t at = recordAt + offset;
    Range(at, 1, from, end);
    // The terminator must fall before end, so a text can never run past its region. The Range step
    // above ensures there is at least one byte to search.
    Require(std::memchr(info_ + at, 0, end - at) != nullptr);
  }
  // A pointer field relative to recordAt that leads to length bytes in [from, end); gives the position.
  size_t Target(size_t recordAt, size_t fieldAt, size_t length, size_t from, size_t end) const {
    // Unlike a text, a target is never absent, so a zero offset fails. The function returns the
    // absolute position, which the caller can compare with an expected place.
    const uintptr_t offset = Field(fieldAt);
    Require(offset != 0 && offset <= size_ - recordAt);
    Range(recordAt + offset, length, from, end);
    return recordAt + offset;
  }
  // A fixed character array passes only if a zero byte occurs within its length bytes.
  bool Terminated(size_t at, size_t length) const {
    Range(at, length, 0, size_);
    return std::memchr(info_ + at, 0, length) != nullptr;
  }
  // A link between copies: 0, 1 (unresolved) or the position of a copy of the wanted type.
  void Link(size_t fieldAt, size_t wanted) const {
    const uintptr_t value = Field(fieldAt);
    // wanted is the absolute position of the first copy of the linked type. When no such copy
    // exists, wanted is 0 and only 0 or 1 pass. For example, with the first purchase copy at
    // 0x200, a link may be 0, 1 or 0x200.
    Require(value <= 1 || (wanted != 0 && value == wanted));
  }

 private:
  const BYTE* info_;
  size_t size_;
  HRESULT error_;
};

// The fixed part of the upload record runs to the end of its image pointer list. The images and
// texts it refers to must lie after that part, in [fixed, end), and no later than the end of the
// block.
void CheckUpload(const Checker& c, size_t copy, size_t end, size_t purchaseCopy) {
  const auto count = c.Value<WORD>(copy + offsetof(ZVCUPLOADINFO, usNumImages));
  // The count is capped before it is multiplied by P, so the sum below stays small.
  c.Require(count <= ZVC_MAXLISTENTRIES);
  // For example, with two images on a 64-bit build, fixed is copy + offsetof(lpImages) + 16.
  const size_t fixed = copy + offsetof(ZVCUPLOADINFO, lpImages) + count * P;
  c.Range(copy, fixed - copy, copy, end);
  for (size_t i = 0; i < count; ++i) {
    const size_t image = c.Target(copy, copy + offsetof(ZVCUPLOADINFO, lpImages) + i * P, sizeof(ZVCIMAGEINFO), fixed, end);
    // The first DWORD of an image holds its own size. It may exceed the structure but not fall
    // short of it, and the whole declared size must fit in [fixed, end).
    const auto imageSize = c.Value<DWORD>(image);
    c.Require(imageSize >= sizeof(ZVCIMAGEINFO));
    c.Range(image, imageSize, fixed, end);
    c.Require(c.Terminated(image + offsetof(ZVCIMAGEINFO, szPath), sizeof(ZVCIMAGEINFO::szPath)));
  }
  c.Text(copy, copy + offsetof(ZVCUPLOADINFO, lpszAlbumName), fixed, end);
  c.Text(copy, copy + offsetof(ZVCUPLOADINFO, lpszAlbumDesc), fixed, end);
  // The upload source must be present. The album name and description may each be absent.
  c.Text(copy, copy + offsetof(ZVCUPLOADINFO, lpszUploadSource), fixed, end, true);
  c.Link(copy + offsetof(ZVCUPLOADINFO, dwPurchaseLink), purchaseCopy);
}

void CheckShare(const Checker& c, size_t copy, size_t end, size_t uploadCopy) {
  const auto count = c.Value<WORD>(copy + offsetof(ZVCSHAREINFO, usNumAddresses));
  c.Require(count <= ZVC_MAXLISTENTRIES);
  // The address pointer list is the last part of the share record's fixed part, as lpImages is for
  // an upload.
  const size_t fixed = copy + offsetof(ZVCSHAREINFO, lpszAddresses) + count * P;
  c.Range(copy, fixed - copy, copy, end);
  c.Text(copy, copy + offsetof(ZVCSHAREINFO, lpszSubject), fixed, end);
  c.Text(copy, copy + offsetof(ZVCSHAREINFO, lpszMessage), fixed, end);
  // An address entry whose offset is zero passes as absent.
  for (size_t i = 0; i < count; ++i) c.Text(copy, copy + offsetof(ZVCSHAREINFO, lpszAddresses) + i * P, fixed, end);
  // The album link is examined only when the record says it uses the upload album. Otherwise
  // ullAlbumId is never read.
  if (c.Value<DWORD>(copy + offsetof(ZVCSHAREINFO, dwUseUploadAlbum))) {
    c.Link(copy + offsetof(ZVCSHAREINFO, ullAlbumId), uploadCopy);
  }
}

// An address at its place; gives the position after it.
size_t CheckAddress(const Checker& c, size_t address, size_t end) {
  // The fixed structure is checked before its size field is read, so that read stays inside
  // [address, end).
  c.Range(address, sizeof(ZVCADDRESS), address, end);
  const auto size = c.Value<DWORD>(address);
  c.Require(size >= sizeof(ZVCADDRESS));
  c.Range(address, size, address, end);
  // The texts begin at the spare byte, after every pointer field.
  for (const size_t field : kAddressTexts) {
    // The texts must lie inside the address's own declared size. Everything up to the spare byte
    // is excluded, so no text can overlap a pointer field.
    c.Text(address, address + field, address + offsetof(ZVCADDRESS, bUnused), address + size);
  }
  // The returned position lets CheckPurchase require the next record to begin exactly there.
  return address + size;
}

// The purchase layout is strict. The ship address pointer list starts exactly at fixed, the
// addresses follow it back to back, and the billing address comes right after them. For example,
// with two addresses and P of 8, the first address starts at fixed + 16 and the second where the
// first ends. Items may lie anywhere after the billing address.
void CheckPurchase(const Checker& c, size_t copy, size_t end, size_t uploadCopy) {
  const auto items = c.Value<DWORD>(copy + offsetof(ZVCPURCHASEINFO, dwNumItems));
  const auto addresses = c.Value<DWORD>(copy + offsetof(ZVCPURCHASEINFO, dwNumAddresses));
  // Both counts are capped before either is multiplied.
  c.Require(items <= ZVC_MAXLISTENTRIES && addresses <= ZVC_MAXLISTENTRIES);
  const size_t fixed = copy + offsetof(ZVCPURCHASEINFO, lpItems) + items * P;
  c.Range(copy, fixed - copy, copy, end);
  // The address list, the addresses and the billing address follow one another, as they are copied.
  const size_t list = c.Target(copy, copy + offsetof(ZVCPURCHASEINFO, lppShipAddresses), addresses * P, fixed, end);
  c.Require(list == fixed);
  size_t next = list + addresses * P;
  for (size_t i = 0; i < addresses; ++i) {
    // Asking for a target in [next, end) and comparing it with next pins each address to the exact
    // place where the previous one ended.
    c.Require(c.Target(copy, list + i * P, sizeof(ZVCADDRESS), next, end) == next);
    next = CheckAddress(c, next, end);
  }
  c.Require(c.Target(copy, copy + offsetof(ZVCPURCHASEINFO, lpBillAddress), sizeof(ZVCADDRESS), next, end) == next);
  next = CheckAddress(c, next, end);
  for (size_t i = 0; i < items; ++i) {
    // Only the item header up to its photo array is required here. The full size is checked once
    // the photo count is known.
    const size_t item = c.Target(copy, copy + offsetof(ZVCPURCHASEINFO, lpItems) + i * P,
                                 offsetof(ZVCPURCHASEITEM, photos), next, end);
    const auto photos = c.Value<WORD>(item + offsetof(ZVCPURCHASEITEM, usNumPhotos));
    c.Require(photos <= ZVC_MAXLISTENTRIES);
    const auto itemSize = c.Value<DWORD>(item);
    // For example, an item with three photos must declare at least offsetof(photos) + 3 *
    // sizeof(ZVCPURCHASEPHOTO) bytes.
    c.Require(itemSize >= offsetof(ZVCPURCHASEITEM, photos) + photos * sizeof(ZVCPURCHASEPHOTO));
    c.Range(item, itemSize, next, end);
  }
  c.Require(c.Terminated(copy + offsetof(ZVCPURCHASEINFO, szMaskedCard), sizeof(ZVCPURCHASEINFO::szMaskedCard)));
  c.Link(copy + offsetof(ZVCPURCHASEINFO, dwUploadLink), uploadCopy);
}

}  // namespace

void CheckRelativeInfo(const BYTE* info, size_t size, HRESULT errorCode) {
  const Checker c(info, size, errorCode);
  // The first DWORD must state the block's total size exactly. The header must reach lpOps before
  // the op count is read.
  c.Require(size >= offsetof(ZVCTRANSINFO, lpOps) && c.Value<DWORD>(0) == size);
  const auto count = c.Value<WORD>(offsetof(ZVCTRANSINFO, usNumOps));
  // InfoHeaderSize(count) covers the header together with its count of op pointers, so the whole
  // pointer list must fit.
  c.Require(count > 0 && InfoHeaderSize(count) <= size);

  // Where each block and its copy lie, and the first copy of each type for the links.
  std::vector<size_t> blocks(count);
  size_t firstCopy[3] = {0, 0, 0};
  size_t next = InfoHeaderSize(count);
  for (size_t i = 0; i < count; ++i) {
    const uintptr_t at = c.Field(offsetof(ZVCTRANSINFO, lpOps) + i * P);
    // Blocks are consecutive. The first begins right after the header, and each one after that
    // begins where the previous one ended.
    c.Require(at == next);
    c.Range(at, sizeof(ZVCOPBLOCK), 0, size);
    const auto blockSize = c.Value<DWORD>(at);
    const auto type = c.Value<DWORD>(at + offsetof(ZVCOPBLOCK, dwType));
    // The block must hold its header plus the copy's own size field. The type is bounded before it
    // is used as an index into firstCopy.
    c.Require(blockSize >= sizeof(ZVCOPBLOCK) + sizeof(DWORD) && type <= ZVCOT_PURCHASE);
    c.Range(at, blockSize, 0, size);
    // lpCopy, relative to the block, must place the copy right after the block header. The copy's
    // size must then equal what remains of the block.
    c.Require(c.Field(at + offsetof(ZVCOPBLOCK, lpCopy)) == sizeof(ZVCOPBLOCK));
    c.Require(c.Value<DWORD>(at + sizeof(ZVCOPBLOCK)) == blockSize - sizeof(ZVCOPBLOCK));
    // A copy position is never 0, because a block header always precedes it. That lets 0 mean that
    // no copy of the type has been seen.
    if (!firstCopy[type]) firstCopy[type] = at + sizeof(ZVCOPBLOCK);
    blocks[i] = at;
    next = at + blockSize;
  }
  // The user and source ids must both be present, and they must lie after the last block.
  c.Text(0, offsetof(ZVCTRANSINFO, lpszUserId), next, size, true);
  c.Text(0, offsetof(ZVCTRANSINFO, lpszSourceId), next, size, true);

  // This second pass runs only once every block's position and every firstCopy entry are known, so
  // links to later blocks can be checked. The default case is the purchase type, because the type
  // was bounded in the first pass.
  for (size_t i = 0; i < count; ++i) {
    const size_t copy = blocks[i] + sizeof(ZVCOPBLOCK);
    const size_t end = blocks[i] + c.Value<DWORD>(blocks[i]);
    switch (c.Value<DWORD>(blocks[i] + offsetof(ZVCOPBLOCK, dwType))) {
      case ZVCOT_UPLOAD:
        CheckUpload(c, copy, end, firstCopy[ZVCOT_PURCHASE]);
        break;
      case ZVCOT_SHARE:
        CheckShare(c, copy, end, firstCopy[ZVCOT_UPLOAD]);
        break;
      default:
        CheckPurchase(c, copy, end, firstCopy[ZVCOT_UPLOAD]);
        break;
    }
  }
}
