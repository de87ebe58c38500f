// The module's one application object: initialisation and shutdown, the id counter, the host
// callback and the worker threads.
#pragma once

#include "zvcomm/Profile.h"
#include "zvcomm/WorkerThreads.h"
#include "zvcomm/zvcomm.h"

#include "kit/win/UniqueHandle.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class CCommMgr;
class CTransMgr;

// The context argument of Notify that stands for the host's context of ZVCOMMINIT.
constexpr ULONG_PTR kHostContext = static_cast<ULONG_PTR>(-1);

// A result code as an event's data word: its 32 bits, the same in every build.
constexpr ULONG_PTR HrData(HRESULT hr) { return static_cast<ULONG_PTR>(static_cast<ULONG>(hr)); }

class CCommApp {
 public:
  static CCommApp& Instance();

  // The work of InitializeZVCOMM and UninitializeZVCOMM after their argument checks.
  HRESULT Initialize(const ZVCOMMINIT& init);
  HRESULT Uninitialize(bool force);

  bool IsInitialized() const;
  // The managers of the initialised module; E_ABORT when it is not (or is shutting down).
  std::shared_ptr<CCommMgr> SiteManager() const;
  std::shared_ptr<CTransMgr> TransManager() const;

  // The next request or transaction id from "Next CID" (2 at first), unique across the processes
  // that use the module.
  DWORD NextRequestId();

  // Calls the host. A negative answer is raised; any other is returned for the caller to read.
  HRESULT Notify(DWORD id, DWORD event, ULONG_PTR data1, ULONG_PTR data2, ULONG_PTR context);

  // Starts a tracked worker thread (the work must not throw); E_OUTOFMEMORY when it cannot.
  kit::UniqueKernelHandle StartWorker(std::function<void()> work);

  const Profile& GetProfile() const { return profile_; }

 private:
  CCommApp();

  kit::UniqueKernelHandle registryMutex_;
  std::recursive_mutex moduleLock_;  // serialises initialisation and shutdown
  mutable std::mutex stateLock_;     // guards the three fields below, briefly
  bool accepting_ = false;
  std::shared_ptr<CCommMgr> site_;
  std::shared_ptr<CTransMgr> trans_;
  std::atomic<ZVCCALLBACK> callback_{nullptr};
  std::atomic<ULONG_PTR> context_{0};
  WorkerThreads workers_;
  Profile profile_;
};
