// The operations of a transaction: an upload, a share or a purchase, each owning one operation block
// of the transaction's information block.
#pragma once

#include "zvcomm/zvcomm.h"

#include <memory>

class CTransaction;

class CTransOp {
 public:
  CTransOp(CTransaction& owner, ZVCOPBLOCK* block) : owner_(owner), block_(block) {}
  virtual ~CTransOp() = default;
  CTransOp(const CTransOp&) = delete;
  CTransOp& operator=(const CTransOp&) = delete;

  // Fills the operation's block from the host's record (which the host frees after the call), sets
  // the block's size and returns it.
  virtual DWORD CopyFromHost(const ZVCOPERATION& operation) = 0;

  // Turns the pointers of the operation's copy and block into offsets for archiving, and back.
  void MakeRelative();
  void MakeAbsolute();

  ZVCOPBLOCK* Block() const { return block_; }
  void* Copy() const { return block_->lpCopy; }

 protected:
  CTransaction& owner_;
  ZVCOPBLOCK* block_;
};

class CTransImgUpload : public CTransOp {
 public:
  using CTransOp::CTransOp;
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
};

class CTransShare : public CTransOp {
 public:
  using CTransOp::CTransOp;
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
};

class CTransPurchase : public CTransOp {
 public:
  using CTransOp::CTransOp;
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
};

// The operation object of a type; E_INVALIDARG for a type other than ZVCOT_UPLOAD, ZVCOT_SHARE and
// ZVCOT_PURCHASE.
std::unique_ptr<CTransOp> MakeTransOp(DWORD type, CTransaction& owner, ZVCOPBLOCK* block);
// The bytes a host record needs in the information block, without the block header.
DWORD CopySize(const ZVCOPERATION& operation);
