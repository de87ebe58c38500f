// The module's worker threads: every thread it starts is tracked until it has ended, so that a
// shutdown can wait for all of them and nothing of the module runs after it.
#pragma once

#include "kit/win/UniqueHandle.h"

#include <functional>
#include <mutex>
#include <vector>

class WorkerThreads {
 public:
  // Starts a thread that runs work (which must not throw; the trampoline drops what it does). Returns
  // a handle of the thread for the caller to wait on. E_OUTOFMEMORY when it cannot be made, E_ABORT
  // after CloseAndWait until Reopen.
  kit::UniqueKernelHandle Start(std::function<void()> work);

  // Waits, dispatching sent messages, until every tracked thread has ended, also threads started
  // meanwhile by those threads; then refuses new threads.
  void CloseAndWait();
  void Reopen();

 private:
  void ReapEnded();  // under lock_

  std::mutex lock_;
  std::vector<kit::UniqueKernelHandle> running_;
  bool closed_ = false;
};
