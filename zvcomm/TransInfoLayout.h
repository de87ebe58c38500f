// The information block of a transaction: how big the copies of the host's operation records are, how
// they are laid out, and the scheme that turns their pointers into offsets for archiving and back.
// In memory every pointer is an address; archived, texts and lists are offsets from the record that
// holds them, links between copies offsets from the start of the information block.
#pragma once

#include "zvcomm/zvcomm.h"

#include <cstddef>

// The size of a host record's copy (without the 12-byte block header). Raise E_INVALIDARG for a
// list longer than the host's record holds, a missing list entry, or an image or purchase item
// record whose size cannot hold its own fields.
DWORD UploadCopySize(const ZVCUPLOADINFO& host);
DWORD ShareCopySize(const ZVCSHAREINFO& host);
DWORD PurchaseCopySize(const ZVCPURCHASEINFO& host);
DWORD AddressCopySize(const ZVCADDRESS& host);

// The billing address reserved when the host gives none: the fields and ten 256-byte text buffers.
constexpr DWORD kAddressTextBuffer = 256;
constexpr DWORD kBlankAddressSize = sizeof(ZVCADDRESS) + 10 * kAddressTextBuffer;

// Copy a host record into copy (zero-filled, of the size above). uploadCopy is the transaction's
// upload copy, or null, for the links of shares and purchases.
void CopyUpload(const ZVCUPLOADINFO& host, BYTE* copy);
void CopyShare(const ZVCSHAREINFO& host, BYTE* copy, ZVCUPLOADINFO* uploadCopy);
void CopyPurchase(const ZVCPURCHASEINFO& host, BYTE* copy, ZVCUPLOADINFO* uploadCopy);

// Turn the pointers of one operation block (its copy's and its copy pointer) into offsets and back.
// info is the start of the information block that holds the block.
void MakeBlockRelative(BYTE* info, ZVCOPBLOCK* block);
void MakeBlockAbsolute(BYTE* info, ZVCOPBLOCK* block);

// The same for the header's two texts and its block pointers. Blocks are made relative before the
// header and absolute after it.
void MakeHeaderRelative(ZVCTRANSINFO* info);
void MakeHeaderAbsolute(ZVCTRANSINFO* info);

// The header's size for n operations.
constexpr DWORD InfoHeaderSize(WORD operations) {
  return static_cast<DWORD>(offsetof(ZVCTRANSINFO, lpOps) + operations * sizeof(ZVCOPBLOCK*));
}

// Checks an information block in its offset form, as read from a file, before it is made absolute:
// every offset leads into the block, every text ends inside its record, lists hold no more than their
// records allow and the blocks lie where the module lays them out. Raises errorCode otherwise.
void CheckRelativeInfo(const BYTE* info, size_t size, HRESULT errorCode);
