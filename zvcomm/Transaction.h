// A transaction: the information block that the host's operation records are copied into, and the
// operations that work on it.
#pragma once

#include "zvcomm/TransOp.h"
#include "zvcomm/zvcomm.h"

#include "kit/win/UniqueHandle.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ArchiveReader;
class ArchiveWriter;
class CCommMgr;
class CTransMgr;

// The states a transaction goes through.
enum TransState : DWORD {
  kStateNew = 0,
  kStatePurchaseFirst = 1,
  kStateUploads = 2,
  kStatePurchaseSecond = 3,
  kStateShares = 4,
  kStateOperationsDone = 5,
  kStateFinished = 6,
  kStateFailed = 7,
  kStateSuspended = 8,
  kStateCancelling = 9,
  kStateStopped = 10,
};
constexpr DWORD kNoState = 0xFFFFFFFF;

// Control requests from other threads, raised as result codes at the transaction's check points.
enum TransControl : DWORD { kControlNone = 0, kControlCancel = 1, kControlSuspend = 2, kControlStop = 3 };

class CTransaction : public std::enable_shared_from_this<CTransaction> {
 public:
  // A transaction that its manager runs against the site manager; the tests of its layout need neither.
  CTransaction(CTransMgr* manager = nullptr, std::shared_ptr<CCommMgr> site = {});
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
  DWORD State() const { return state_; }
  DWORD PreviousState() const { return previous_; }
  void SetState(DWORD state, DWORD previous) { state_ = state, previous_ = previous; }
  // The operations in the order of their blocks: ascending type, the host's order within a type.
  std::vector<CTransOp*> Operations() const;

  // The transaction as its pending-transaction file holds it: always stored as suspended, with the
  // state it was in as the previous one (or, when it already waits suspended, the one before that).
  void Store(ArchiveWriter& archive);
  // Loads a stored transaction, which then waits suspended with the given context. Raises
  // kDamagedArchive for a file that is not one, ZVC_E_NOTRESUMABLE for one that cannot go on.
  void Load(ArchiveReader& archive, ULONG_PTR context);

  // Starts the transaction's thread, which runs it to its end (or its stop) and then has the manager
  // forget it.
  void Start();
  void Cancel();
  // Asks the running transaction to stop and waits for its thread; E_FAIL when it has none.
  HRESULT Stop(DWORD timeoutMs);
  // Asks it to wait suspended once it reaches its next check point.
  void RequestSuspend();
  // S_FALSE unless the transaction waits suspended; then lets it go on.
  HRESULT Resume();

  // Check points of the operations: a pending control request is raised as its code.
  void CheckControl();
  void Save();
  void SaveAndCheck();
  // An event of an operation: S_FALSE cancels the transaction, a negative answer fails it.
  HRESULT NotifyOp(DWORD event, ULONG_PTR data1, ULONG_PTR data2);
  CCommMgr& Site() const { return *site_; }
  void SetSession(DWORD session) { session_ = session; }

 private:
  HRESULT Notify(DWORD event, ULONG_PTR data1, ULONG_PTR data2, bool abandonOnFalse);
  void ThreadMain();
  void Step(DWORD state);
  void RunOperations(DWORD type);
  void WaitForResume();
  void Relogin();
  void NowInto(SYSTEMTIME& time);

  CTransMgr* manager_;
  std::shared_ptr<CCommMgr> site_;
  DWORD control_ = kControlNone;
  kit::UniqueKernelHandle thread_;
  kit::UniqueKernelHandle resume_;
  int saveFailures_ = 0;

  std::recursive_mutex lock_;
  DWORD state_ = kStateNew;
  DWORD previous_ = kNoState;
  DWORD session_ = 0;
  ULONG_PTR context_ = 0;
  std::unique_ptr<BYTE[]> info_;
  std::multimap<DWORD, std::unique_ptr<CTransOp>> operations_;  // by type, in the host's order within a type
};
