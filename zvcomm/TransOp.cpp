// Copying each kind of host record into its operation block.
#include "zvcomm/TransOp.h"

#include "zvcomm/CommError.h"
#include "zvcomm/TransInfoLayout.h"
#include "zvcomm/Transaction.h"

namespace {

// Raises E_INVALIDARG when the operation has no record, so Build and CopySize fail before touching
// a null pointer.
template <typename Record>
const Record& HostRecord(const ZVCOPERATION& operation) {
  if (!operation.lpRecord) ThrowHr(E_INVALIDARG);
  return *static_cast<const Record*>(operation.lpRecord);
}

BYTE* CopyOf(ZVCOPBLOCK* block) { return static_cast<BYTE*>(block->lpCopy); }

// The bytes a block takes in the information block, header included; a copy of 120 bytes gives
// sizeof(ZVCOPBLOCK) + 120.
DWORD BlockSize(DWORD copySize) { return static_cast<DWORD>(sizeof(ZVCOPBLOCK)) + copySize; }

}  // namespace

void CTransOp::MakeRelative() { MakeBlockRelative(owner_.InfoBase(), block_); }

void CTransOp::MakeAbsolute() { MakeBlockAbsolute(owner_.InfoBase(), block_); }

DWORD CTransImgUpload::CopyFromHost(const ZVCOPERATION& operation) {
  const auto& host = HostRecord<ZVCUPLOADINFO>(operation);
  CopyUpload(host, CopyOf(block_));
  // The size comes from the same UploadCopySize that CopySize gave Build, so the amount Build
  // advances by matches the room it reserved.
  return block_->cbSize = BlockSize(UploadCopySize(host));
}

DWORD CTransShare::CopyFromHost(const ZVCOPERATION& operation) {
  const auto& host = HostRecord<ZVCSHAREINFO>(operation);
  // The share's copy is given the upload copy of the same transaction, or null when no upload
  // block was built before it.
  CopyShare(host, CopyOf(block_), static_cast<ZVCUPLOADINFO*>(owner_.FindCopy(ZVCOT_UPLOAD)));
  return block_->cbSize = BlockSize(ShareCopySize(host));
}

DWORD CTransPurchase::CopyFromHost(const ZVCOPERATION& operation) {
  const auto& host = HostRecord<ZVCPURCHASEINFO>(operation);
  CopyPurchase(host, CopyOf(block_), static_cast<ZVCUPLOADINFO*>(owner_.FindCopy(ZVCOT_UPLOAD)));
  return block_->cbSize = BlockSize(PurchaseCopySize(host));
}

// One operation object per block; the block's memory stays owned by the transaction's information
// block.
std::unique_ptr<CTransOp> MakeTransOp(DWORD type, CTransaction& owner, ZVCOPBLOCK* block) {
  switch (type) {
    case ZVCOT_UPLOAD:
      return std::make_unique<CTransImgUpload>(owner, block);
    case ZVCOT_SHARE:
      return std::make_unique<CTransShare>(owner, block);
    case ZVCOT_PURCHASE:
      return std::make_unique<CTransPurchase>(owner, block);
  }
  ThrowHr(E_INVALIDARG);
}

// Must agree, type by type, with the sizes the CopyFromHost methods return.
DWORD CopySize(const ZVCOPERATION& operation) {
  switch (operation.dwType) {
    case ZVCOT_UPLOAD:
      return UploadCopySize(HostRecord<ZVCUPLOADINFO>(operation));
    case ZVCOT_SHARE:
      return ShareCopySize(HostRecord<ZVCSHAREINFO>(operation));
    case ZVCOT_PURCHASE:
      return PurchaseCopySize(HostRecord<ZVCPURCHASEINFO>(operation));
  }
  ThrowHr(E_INVALIDARG);
}
