// The operations of a transaction: an upload, a share or a purchase, each owning one operation block
// of the transaction's information block.
#pragma once

#include "zvcomm/HttpRequest.h"
#include "zvcomm/zvcomm.h"

#include <memory>
#include <string>
#include <vector>

class ArchiveReader;
class ArchiveWriter;
class CTransaction;

// The status of an interrupted operation, which first checks what it had done and then goes on at its
// previous status.
constexpr WORD kOpInterrupted = 1;
constexpr WORD kNoStatus = 0xFFFF;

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
  WORD Status() const { return status_; }
  WORD PreviousStatus() const { return previous_; }

  // The operation's work on the transaction's thread; raises its failure or a control code.
  virtual void Run() = 0;
  virtual void OnCancel() {}
  // Marks the operation as interrupted in its status, to go on at it after a resume.
  void MarkInterrupted() {
    previous_ = status_;
    status_ = kOpInterrupted;
  }

  // The operation's object record in a pending-transaction file: class, status, then its own fields.
  // An operation that was not interrupted is stored as interrupted, with its status as the previous one.
  virtual const char* ClassName() const = 0;
  void Store(ArchiveWriter& archive) const;
  void Load(ArchiveReader& archive);
  // Raises ZVC_E_NOTRESUMABLE for a loaded operation that cannot go on.
  virtual void CheckLoaded() const {}

 protected:
  // Whether an operation of this kind can be in the status (what a file may name as previous status).
  virtual bool KnownStatus(WORD status) const = 0;
  virtual void StoreFields(ArchiveWriter& archive) const = 0;
  virtual void LoadFields(ArchiveReader& archive) = 0;

  CTransaction& owner_;
  ZVCOPBLOCK* block_;
  WORD status_ = 0;
  WORD previous_ = kNoStatus;
};

class CTransImgUpload : public CTransOp, public ProgressSink {
 public:
  static constexpr WORD kCopyStage = 3;
  CTransImgUpload(CTransaction& owner, ZVCOPBLOCK* block) : CTransOp(owner, block) { status_ = kCopyStage; }
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
  const char* ClassName() const override { return "CTransImgUpload"; }
  void Run() override;
  WORD CurrentImage() const { return currentImage_; }
  bool Progress(ULONGLONG fileLength, ULONGLONG sent) override;

 protected:
  bool KnownStatus(WORD status) const override { return status >= 2 && status <= 4; }
  void StoreFields(ArchiveWriter& archive) const override;
  void LoadFields(ArchiveReader& archive) override;

 private:
  ZVCUPLOADINFO& Upload() const { return *static_cast<ZVCUPLOADINFO*>(Copy()); }
  bool OnService(const ZVCIMAGEINFO& image) const { return image.ullPhotoId != 0 && !(image.dwFlags & ZVCIF_RESERVED); }
  void CopyStage();
  void UploadStage();
  void CheckReserved();
  void UploadOne(ZVCIMAGEINFO& image, ULONGLONG orderId);

  WORD currentImage_ = 0;
};

class CTransShare : public CTransOp {
 public:
  using CTransOp::CTransOp;
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
  const char* ClassName() const override { return "CTransShare"; }
  void Run() override;
  bool Done() const { return done_ != 0; }

 protected:
  bool KnownStatus(WORD status) const override { return status == 0; }
  void StoreFields(ArchiveWriter& archive) const override;
  void LoadFields(ArchiveReader& archive) override;

 private:
  DWORD done_ = 0;
};

// One shipping address's record of the purchase dialogue with its options and their texts.
struct ShippingChoice {
  ZVCSHIPPINGINFO info{};
  std::vector<ZVCSHIPPINGOPTION> options;
  std::vector<std::unique_ptr<std::string>> texts;  // the options' titles and descriptions
};

class CTransPurchase : public CTransOp {
 public:
  using CTransOp::CTransOp;
  DWORD CopyFromHost(const ZVCOPERATION& operation) override;
  const char* ClassName() const override { return "CTransPurchase"; }
  void Run() override;
  void CheckLoaded() const override;

  // Appends an address's record; its options' pointers are made to lead into the kept copies.
  void AddShipping(ULONGLONG addressId, ULONGLONG chosen, std::vector<ZVCSHIPPINGOPTION> options,
                   std::vector<std::pair<std::string, std::string>> titlesAndDescriptions);
  const std::vector<std::unique_ptr<ShippingChoice>>& Shipping() const { return shipping_; }

 protected:
  bool KnownStatus(WORD status) const override { return status == 0 || (status >= 2 && status <= 7); }
  void StoreFields(ArchiveWriter& archive) const override;
  void LoadFields(ArchiveReader& archive) override;

 private:
  std::vector<std::unique_ptr<ShippingChoice>> shipping_;
};

// The operation object of a type; E_INVALIDARG for a type other than ZVCOT_UPLOAD, ZVCOT_SHARE and
// ZVCOT_PURCHASE.
std::unique_ptr<CTransOp> MakeTransOp(DWORD type, CTransaction& owner, ZVCOPBLOCK* block);
// The type of an operation class named in a file; raises code for a class that is no operation.
DWORD TransOpType(const std::string& className, HRESULT code);
// The bytes a host record needs in the information block, without the block header.
DWORD CopySize(const ZVCOPERATION& operation);
