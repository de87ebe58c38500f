// The transaction manager: the transfer folder and its size cap, and the one current transaction.
#pragma once

#include "zvcomm/Transaction.h"

#include <memory>
#include <mutex>
#include <string>

class CTransMgr {
 public:
  // directory: the transfer folder; a backslash is appended when it has none.
  CTransMgr(std::string directory, DWORD maxDirSize);

  const std::string& Directory() const { return directory_; }
  DWORD MaxDirSize() const { return maxDirSize_; }

  bool HasTransaction();
  // E_FAIL unless id names the current transaction.
  HRESULT QueryInfoSize(DWORD id, DWORD* size);
  HRESULT QueryInfo(DWORD id, void* buffer);

 private:
  std::mutex lock_;
  const std::string directory_;
  const DWORD maxDirSize_;
  std::unique_ptr<CTransaction> current_;
};
