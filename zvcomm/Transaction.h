// A transaction: the information block that the host's operation records are copied into, and the
// operations that work on it.
#pragma once

#include "zvcomm/TransOp.h"
#include "zvcomm/zvcomm.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>

class CTransaction {
 public:
  CTransaction() = default;
  CTransaction(const CTransaction&) = delete;
  CTransaction& operator=(const CTransaction&) = delete;

  // Copies the host's operations (in ascending type order) into a new information block with the
  // session's user id and source id. Raises E_INVALIDARG for a record it cannot copy.
  void Build(DWORD session, ULONG_PTR context, DWORD transId, const std::string& userId, const std::string& sourceId,
             const ZVCOPERATION* operations, WORD count);

  ZVCTRANSINFO* Info() const { return reinterpret_cast<ZVCTRANSINFO*>(info_.get()); }
  BYTE* InfoBase() const { return info_.get(); }
  DWORD Id() const { return Info() ? Info()->dwTransId : 0; }
  DWORD Session() const { return session_; }
  ULONG_PTR Context() const { return context_; }

  // The copy of the first operation block of that type, or null.
  void* FindCopy(DWORD type) const;

  // Turns the header's pointers into offsets and back (the operations convert their own blocks).
  void MakeRelative();
  void MakeAbsolute();

  // The size of the information block, and a byte copy of it, taken under the transaction's lock.
  DWORD InfoSize();
  void CopyInfo(void* buffer);

  std::recursive_mutex& Lock() { return lock_; }

 private:
  std::recursive_mutex lock_;
  DWORD session_ = 0;
  ULONG_PTR context_ = 0;
  std::unique_ptr<BYTE[]> info_;
  std::multimap<DWORD, std::unique_ptr<CTransOp>> operations_;  // by type, in the host's order within a type
};
