// The operations' object records in pending-transaction files.
#include "zvcomm/Archive.h"
#include "zvcomm/CommError.h"
#include "zvcomm/TransOp.h"

#include <cstring>

namespace {

constexpr WORD kOpSchema = 1;
constexpr DWORD kShippingInfoSize = 26;
constexpr DWORD kShippingOptionSize = 24;

}  // namespace

// Every operation is written as interrupted; the second field is the status to go on at, its
// previous status when it already was interrupted, e.g. an upload at stage 3 is stored as 1 then
// 3.
void CTransOp::Store(ArchiveWriter& archive) const {
  archive.ClassTag(ClassName(), kOpSchema);
  archive.U16(kOpInterrupted);
  archive.U16(status_ == kOpInterrupted ? previous_ : status_);
  StoreFields(archive);
}

// Only records as Store writes them pass: the status must be interrupted and the previous one a
// status this kind of operation can hold, else the file counts as damaged.
void CTransOp::Load(ArchiveReader& archive) {
  status_ = archive.U16();
  previous_ = archive.U16();
  if (status_ != kOpInterrupted || !KnownStatus(previous_)) ThrowHr(kDamagedArchive);
  LoadFields(archive);
}

void CTransImgUpload::StoreFields(ArchiveWriter& archive) const { archive.U16(currentImage_); }
void CTransImgUpload::LoadFields(ArchiveReader& archive) { currentImage_ = archive.U16(); }

void CTransShare::StoreFields(ArchiveWriter& archive) const { archive.U32(done_); }
void CTransShare::LoadFields(ArchiveReader& archive) { done_ = archive.U32(); }

// Each text is kept in its own heap string, so the pointers taken from c_str stay valid while
// texts grows; an empty title or description becomes a null pointer, and options past the end of
// the text list keep the pointers they came with.
void CTransPurchase::AddShipping(ULONGLONG addressId, ULONGLONG chosen, std::vector<ZVCSHIPPINGOPTION> options,
                                 std::vector<std::pair<std::string, std::string>> titlesAndDescriptions) {
  auto choice = std::make_unique<ShippingChoice>();
  choice->options = std::move(options);
  for (size_t i = 0; i < choice->options.size() && i < titlesAndDescriptions.size(); ++i) {
    auto& [title, description] = titlesAndDescriptions[i];
    ZVCSHIPPINGOPTION& option = choice->options[i];
    option.cbSize = kShippingOptionSize;
    option.lpszTitle = title.empty() ? nullptr : choice->texts.emplace_back(std::make_unique<std::string>(title))->c_str();
    option.lpszDescription =
        description.empty() ? nullptr : choice->texts.emplace_back(std::make_unique<std::string>(description))->c_str();
  }
  // The options vector now belongs to the choice, which lives behind a unique_ptr, so lpOptions
  // stays valid when shipping_ grows.
  choice->info.cbSize = kShippingInfoSize;
  choice->info.ullAddressId = addressId;
  choice->info.ullShipCode = chosen;
  choice->info.usNumOptions = static_cast<WORD>(choice->options.size());
  choice->info.lpOptions = choice->options.empty() ? nullptr : choice->options.data();
  shipping_.push_back(std::move(choice));
}

void CTransPurchase::StoreFields(ArchiveWriter& archive) const {
  archive.U32(static_cast<DWORD>(shipping_.size()));
  for (const auto& choice : shipping_) {
    archive.U32(kShippingInfoSize);
    archive.U64(choice->info.ullAddressId);
    archive.U64(choice->info.ullShipCode);
    archive.U16(choice->info.usNumOptions);
    for (const ZVCSHIPPINGOPTION& option : choice->options) {
      archive.U32(kShippingOptionSize);
      // Description goes before title; LoadFields reads them in that order into second and first.
      archive.Text(option.lpszDescription);
      archive.Text(option.lpszTitle);
      archive.U32(option.dwPrice);
      archive.U64(option.ullShipCode);
    }
  }
}

void CTransPurchase::LoadFields(ArchiveReader& archive) {
  const DWORD count = archive.U32();
  // One record per shipping address of the purchase, and no more than the file can hold.
  if (count > ZVC_MAXLISTENTRIES || count > archive.Remaining() / 22) ThrowHr(kDamagedArchive);
  // Earlier records are dropped, so a load replaces the list rather than appending to it.
  shipping_.clear();
  for (DWORD i = 0; i < count; ++i) {
    if (archive.U32() != kShippingInfoSize) ThrowHr(kDamagedArchive);
    const ULONGLONG addressId = archive.U64();
    const ULONGLONG chosen = archive.U64();
    const WORD optionCount = archive.U16();
    // The option count is checked against the bytes left before the vectors are sized, so a
    // damaged count fails instead of allocating up to 65535 entries.
    if (optionCount > archive.Remaining() / 24) ThrowHr(kDamagedArchive);
    std::vector<ZVCSHIPPINGOPTION> options(optionCount);
    std::vector<std::pair<std::string, std::string>> texts(optionCount);
    for (WORD k = 0; k < optionCount; ++k) {
      if (archive.U32() != kShippingOptionSize) ThrowHr(kDamagedArchive);
      texts[k].second = archive.Text();
      texts[k].first = archive.Text();
      options[k].dwPrice = archive.U32();
      options[k].ullShipCode = archive.U64();
    }
    AddShipping(addressId, chosen, std::move(options), std::move(texts));
  }
}

void CTransPurchase::CheckLoaded() const {
  const auto* purchase = static_cast<const ZVCPURCHASEINFO*>(Copy());
  // A purchase with no order id or no masked card number cannot go on after a reload.
  if (purchase->ullOrderId == 0 || purchase->szMaskedCard[0] == 0) ThrowHr(ZVC_E_NOTRESUMABLE);
}

// The inverse of ClassName; the caller chooses which code an unknown name raises, e.g.
// kDamagedArchive while loading.
DWORD TransOpType(const std::string& className, HRESULT code) {
  if (className == "CTransImgUpload") return ZVCOT_UPLOAD;
  if (className == "CTransShare") return ZVCOT_SHARE;
  if (className == "CTransPurchase") return ZVCOT_PURCHASE;
  ThrowHr(code);
}
