// A transaction in its pending-transaction file.
#include "zvcomm/Archive.h"
#include "zvcomm/CommError.h"
#include "zvcomm/TransInfoLayout.h"
#include "zvcomm/Transaction.h"

#include <cstring>

std::vector<CTransOp*> CTransaction::Operations() const {
  std::vector<CTransOp*> operations;
  for (const auto& [type, operation] : operations_) operations.push_back(operation.get());
  return operations;
}

// The file holds the two states, the block size, the block bytes with offsets in place of
// pointers, then the operation count and one type plus object record per operation.
void CTransaction::Store(ArchiveWriter& archive) {
  std::lock_guard guard(lock_);
  ZVCTRANSINFO* info = Info();
  archive.U32(kStateSuspended);
  archive.U32(state_ == kStateSuspended ? previous_ : state_);
  archive.U32(info->cbSize);

  const std::vector<CTransOp*> operations = Operations();
  // Blocks are turned into offsets for writing and straight back, under the lock, so the running
  // operations see pointers again afterwards.
  for (CTransOp* operation : operations) operation->MakeRelative();
  MakeRelative();
  archive.Bytes(info_.get(), info->cbSize);
  MakeAbsolute();
  for (CTransOp* operation : operations) operation->MakeAbsolute();

  archive.U32(static_cast<DWORD>(operations.size()));
  for (CTransOp* operation : operations) {
    archive.U32(operation->Block()->dwType);
    operation->Store(archive);
  }
}

void CTransaction::Load(ArchiveReader& archive, ULONG_PTR context) {
  std::lock_guard guard(lock_);
  const DWORD state = archive.U32();
  const DWORD previous = archive.U32();
  // A stored transaction is always suspended; its previous state must be one it could have been
  // in, never suspended itself nor beyond cancelling.
  if (state != kStateSuspended || previous > kStateCancelling || previous == kStateSuspended) {
    ThrowHr(kDamagedArchive);
  }
  const DWORD size = archive.U32();
  if (size > archive.Remaining()) ThrowHr(kDamagedArchive);
  auto block = std::make_unique<BYTE[]>(size);
  archive.Bytes(block.get(), size);
  // Offsets are checked against the block's size before MakeAbsolute turns them into pointers.
  CheckRelativeInfo(block.get(), size, kDamagedArchive);

  info_ = std::move(block);
  operations_.clear();
  MakeAbsolute();
  const ZVCTRANSINFO* info = Info();
  if (archive.U32() != info->usNumOps) ThrowHr(kDamagedArchive);
  for (WORD i = 0; i < info->usNumOps; ++i) {
    const DWORD type = archive.U32();
    ZVCOPBLOCK* opBlock;
    std::memcpy(&opBlock, info_.get() + InfoHeaderSize(i), sizeof opBlock);
    // Each record's type must match both its block and its class tag.
    if (type != opBlock->dwType || TransOpType(archive.ClassTag(1), kDamagedArchive) != type) {
      ThrowHr(kDamagedArchive);
    }
    auto operation = MakeTransOp(type, *this, opBlock);
    operation->Load(archive);
    CTransOp& attached = *operations_.emplace(type, std::move(operation))->second;
    attached.MakeAbsolute();
  }
  // Trailing bytes also mark the file as damaged.
  if (archive.Remaining() != 0) ThrowHr(kDamagedArchive);
  for (CTransOp* operation : Operations()) operation->CheckLoaded();
  // No session survives a reload; Relogin sets one after the resume.
  session_ = 0;
  context_ = context;
  state_ = state;
  previous_ = previous;
}
