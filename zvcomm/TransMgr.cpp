// The current transaction and the information queries about it.
#include "zvcomm/TransMgr.h"

namespace {

std::string WithBackslash(std::string folder) {
  if (!folder.empty() && folder.back() != '\\' && folder.back() != '/') folder += '\\';
  return folder;
}

}  // namespace

CTransMgr::CTransMgr(std::string directory, DWORD maxDirSize)
    : directory_(WithBackslash(std::move(directory))), maxDirSize_(maxDirSize) {}

bool CTransMgr::HasTransaction() {
  std::lock_guard guard(lock_);
  return current_ != nullptr;
}

HRESULT CTransMgr::QueryInfoSize(DWORD id, DWORD* size) {
  std::lock_guard guard(lock_);
  if (!current_ || current_->Id() != id) return E_FAIL;
  *size = current_->InfoSize();
  return S_OK;
}

HRESULT CTransMgr::QueryInfo(DWORD id, void* buffer) {
  std::lock_guard guard(lock_);
  if (!current_ || current_->Id() != id) return E_FAIL;
  current_->CopyInfo(buffer);
  return S_OK;
}
