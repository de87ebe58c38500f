// Initialisation, shutdown, the id counter, the host callback and the worker threads.
#include "zvcomm/CommApp.h"

#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/MutexHold.h"
#include "zvcomm/TransMgr.h"
#include "zvcomm/Winsock.h"

namespace {

constexpr DWORD kFirstRequestId = 2;
constexpr DWORD kDefaultMaxRequests = 4;
// Where the service is when the profile names no host: the local test service of a development run.
constexpr const char* kDefaultHost = "127.0.0.1:8660";


}  // namespace

CCommApp& CCommApp::Instance() {
  // Never destroyed: at process exit nothing may call into WinINet under the loader lock.
  static CCommApp& app = *new CCommApp;
  return app;
}

CCommApp::CCommApp() : registryMutex_(CreateMutexW(nullptr, FALSE, L"ZVCOMMRegistryAccessMutex")) {}

bool CCommApp::IsInitialized() const {
  std::lock_guard guard(stateLock_);
  return accepting_;
}

std::shared_ptr<CCommMgr> CCommApp::SiteManager() const {
  std::lock_guard guard(stateLock_);
  if (!accepting_) ThrowHr(E_ABORT);
  return site_;
}

std::shared_ptr<CTransMgr> CCommApp::TransManager() const {
  std::lock_guard guard(stateLock_);
  if (!accepting_) ThrowHr(E_ABORT);
  return trans_;
}

HRESULT CCommApp::Initialize(const ZVCOMMINIT& init) {
  std::lock_guard module(moduleLock_);
  if (callback_.load()) return S_OK;  // initialised, or still shutting down on this very thread

  profile_.SetKey(init.lpszRegSubkey, ThisModuleName());
  if (const HRESULT started = StartWinsock(); FAILED(started)) return started;

  std::shared_ptr<CCommMgr> site;
  std::shared_ptr<CTransMgr> trans;
  try {
    SiteConfig config;
    config.agent = init.lpszAppName ? init.lpszAppName : ThisModuleName();
    config.webHost = profile_.GetString("Web Host", kDefaultHost);
    config.uploadHost = profile_.GetString("Upload Host", kDefaultHost);
    config.maxRequests = init.dwMaxRequests ? init.dwMaxRequests : kDefaultMaxRequests;
    site = std::make_shared<CCommMgr>(std::move(config));
    trans = std::make_shared<CTransMgr>(init.lpszTransFilePath, init.dwMaxTransDirSize);
  } catch (...) {
    StopWinsock();
    return E_OUTOFMEMORY;
  }

  callback_ = init.lpfnCallback;
  context_ = init.lpvContext;
  workers_.Reopen();
  {
    std::lock_guard guard(stateLock_);
    site_ = std::move(site);
    trans_ = std::move(trans);
    accepting_ = true;
  }
  const HRESULT pending = Guarded([&] { return trans_->LoadPending(site_, context_); });
  if (FAILED(pending)) Uninitialize(true);
  return pending;
}

HRESULT CCommApp::Uninitialize(bool force) {
  std::lock_guard module(moduleLock_);
  std::shared_ptr<CCommMgr> site;
  std::shared_ptr<CTransMgr> trans;
  {
    std::lock_guard guard(stateLock_);
    if (!accepting_) return E_ABORT;
    if (!force && (trans_->HasTransaction() || site_->HasRequests())) return E_PENDING;
    // From here every export answers E_ABORT, also one that a sent message runs on this thread
    // while it waits below.
    accepting_ = false;
    site = site_;
    trans = trans_;
  }
  if (force) {
    // The transaction is saved to wait suspended for the next initialisation, then stopped.
    trans->Suspend();
    if (const auto current = trans->Current()) current->Stop(INFINITE);
    site->CancelAll();
  }
  workers_.CloseAndWait();
  {
    std::lock_guard guard(stateLock_);
    site_.reset();
    trans_.reset();
  }
  site.reset();  // closes the internet session once no exchange holds it
  trans.reset();
  callback_ = nullptr;
  StopWinsock();
  return S_OK;
}

DWORD CCommApp::NextRequestId() {
  MutexHold hold(registryMutex_.get());
  const DWORD id = profile_.GetInt("Next CID", kFirstRequestId);
  profile_.WriteInt("Next CID", id + 1);
  return id;
}

HRESULT CCommApp::Notify(DWORD id, DWORD event, ULONG_PTR data1, ULONG_PTR data2, ULONG_PTR context) {
  const ZVCCALLBACK callback = callback_.load();
  if (!callback) ThrowHr(E_ABORT);
  const HRESULT answer = callback(id, event, data1, data2, context == kHostContext ? context_.load() : context);
  return CheckHr(answer);
}

kit::UniqueKernelHandle CCommApp::StartWorker(std::function<void()> work) { return workers_.Start(std::move(work)); }
