// Building a transaction's information block.
#include "zvcomm/Transaction.h"

#include "zvcomm/CommError.h"
#include "zvcomm/TransInfoLayout.h"

#include <cstring>

void CTransaction::Build(DWORD session, ULONG_PTR context, DWORD transId, const std::string& userId,
                         const std::string& sourceId, const ZVCOPERATION* operations, WORD count) {
  session_ = session;
  context_ = context;
  // The block holds the header with one slot per operation, each operation's block and copy, then
  // both ids with their terminating zeros; two operations with copies of 100 and 40 bytes and ids
  // "ab" and "xyz" need InfoHeaderSize(2) + 2 * sizeof(ZVCOPBLOCK) + 140 + 7 bytes.
  DWORD total = InfoHeaderSize(count);
  for (WORD i = 0; i < count; ++i) total += static_cast<DWORD>(sizeof(ZVCOPBLOCK)) + CopySize(operations[i]);
  const DWORD textsAt = total;
  total += static_cast<DWORD>(userId.size() + sourceId.size() + 2);

  // Zeroed, so slots not yet filled read as null while FindCopy scans them during the build.
  info_.reset(new BYTE[total]());
  operations_.clear();
  ZVCTRANSINFO* info = Info();
  info->cbSize = total;
  info->dwTransId = transId;
  info->usNumOps = count;
  char* user = reinterpret_cast<char*>(info_.get() + textsAt);
  std::memcpy(user, userId.c_str(), userId.size() + 1);
  char* source = user + userId.size() + 1;
  std::memcpy(source, sourceId.c_str(), sourceId.size() + 1);
  info->lpszUserId = user;
  info->lpszSourceId = source;

  BYTE* next = info_.get() + InfoHeaderSize(count);
  for (WORD i = 0; i < count; ++i) {
    auto* block = reinterpret_cast<ZVCOPBLOCK*>(next);
    ZVCOPBLOCK** slot = reinterpret_cast<ZVCOPBLOCK**>(info_.get() + InfoHeaderSize(i));
    // Stored bytewise, so the slot need not be aligned for a pointer.
    std::memcpy(slot, &block, sizeof block);
    block->dwType = operations[i].dwType;
    block->lpCopy = next + sizeof(ZVCOPBLOCK);
    auto operation = MakeTransOp(operations[i].dwType, *this, block);
    CTransOp& attached = *operations_.emplace(operations[i].dwType, std::move(operation))->second;
    // CopyFromHost returns the block's full size, which moves next to where the following block
    // starts.
    next += attached.CopyFromHost(operations[i]);
  }
}

void* CTransaction::FindCopy(DWORD type) const {
  const ZVCTRANSINFO* info = Info();
  if (!info) return nullptr;
  for (WORD i = 0; i < info->usNumOps; ++i) {
    ZVCOPBLOCK* block;
    std::memcpy(&block, info_.get() + InfoHeaderSize(i), sizeof block);
    // A null slot is skipped; the first block of the type wins.
    if (block && block->dwType == type) return block->lpCopy;
  }
  return nullptr;
}

void CTransaction::MakeRelative() { MakeHeaderRelative(Info()); }

void CTransaction::MakeAbsolute() { MakeHeaderAbsolute(Info()); }

DWORD CTransaction::InfoSize() {
  std::lock_guard guard(lock_);
  return Info()->cbSize;
}

void CTransaction::CopyInfo(void* buffer) {
  std::lock_guard guard(lock_);
  // buffer must hold InfoSize bytes; the pointers copied into it still lead into this
  // transaction's own block.
  std::memcpy(buffer, info_.get(), Info()->cbSize);
}
