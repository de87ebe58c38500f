// The transaction manager: the transfer folder and its size cap, the one current transaction, its
// pending-transaction file and the purge of the folder.
#pragma once

#include "zvcomm/Transaction.h"

#include "kit/win/UniqueHandle.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class CCommMgr;

class CTransMgr {
 public:
  // directory: the transfer folder; a backslash is appended when it has none.
  CTransMgr(std::string directory, DWORD maxDirSize);

  const std::string& Directory() const { return directory_; }
  DWORD MaxDirSize() const { return maxDirSize_; }
  std::string TransFilePath(DWORD id) const;

  bool HasTransaction();
  std::shared_ptr<CTransaction> Current();
  // E_FAIL unless id names the current transaction.
  HRESULT QueryInfoSize(DWORD id, DWORD* size);
  HRESULT QueryInfo(DWORD id, void* buffer);

  // Builds and starts a transaction of the host's operations; E_PENDING while one exists.
  HRESULT PerformOperations(const std::shared_ptr<CCommMgr>& site, DWORD session, const ZVCOPERATION* operations,
                            WORD count, ULONG_PTR context, DWORD* transId);
  // Saves the running transaction and asks it to wait suspended (a forced shutdown follows with Stop).
  void Suspend();
  // Forgets the transaction when it is the current one.
  void Clear(const CTransaction* transaction);

  // Purges the folder down to its cap, oldest files first with the host's consent for each, then
  // writes the transaction's file; never offers the transaction's own file nor anything in a subfolder.
  void WriteTransFile(DWORD id, const std::vector<BYTE>& data, DWORD bytesNeeded);

  // At initialisation: loads the transaction that "Active Transaction" names and starts it waiting
  // suspended; S_FALSE when one is pending. A damaged file is reported to the host as a failed
  // transaction and moved aside, and nothing is pending.
  HRESULT LoadPending(const std::shared_ptr<CCommMgr>& site, ULONG_PTR context);

 private:
  void Purge(DWORD bytesNeeded, const std::string& ownName);

  std::mutex lock_;
  kit::UniqueKernelHandle dirMutex_;
  const std::string directory_;
  const DWORD maxDirSize_;
  std::shared_ptr<CTransaction> current_;
};
