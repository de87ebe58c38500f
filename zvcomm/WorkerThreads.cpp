// Starting tracked worker threads and waiting for all of them.
#include "zvcomm/WorkerThreads.h"

#include "zvcomm/CommError.h"
#include "zvcomm/MessageWait.h"

#include <process.h>

#include <memory>

namespace {

unsigned __stdcall Trampoline(void* start) {
  std::unique_ptr<std::function<void()>> work(static_cast<std::function<void()>*>(start));
  try {
    if (*work) (*work)();
  } catch (...) {
    // Work items have their own frames; nothing may leave a thread entry.
  }
  return 0;
}

kit::UniqueKernelHandle Duplicate(HANDLE handle) {
  HANDLE copy = nullptr;
  DuplicateHandle(GetCurrentProcess(), handle, GetCurrentProcess(), &copy, SYNCHRONIZE, FALSE, 0);
  return kit::UniqueKernelHandle(copy);
}

}  // namespace

void WorkerThreads::ReapEnded() {
  std::erase_if(running_, [](const kit::UniqueKernelHandle& h) { return WaitForSingleObject(h.get(), 0) == WAIT_OBJECT_0; });
}

kit::UniqueKernelHandle WorkerThreads::Start(std::function<void()> work) {
  auto start = std::make_unique<std::function<void()>>(std::move(work));
  std::lock_guard guard(lock_);
  if (closed_) ThrowHr(E_ABORT);
  ReapEnded();
  running_.reserve(running_.size() + 1);
  const uintptr_t raw = _beginthreadex(nullptr, 0, &Trampoline, start.get(), CREATE_SUSPENDED, nullptr);
  if (raw == 0) ThrowHr(E_OUTOFMEMORY);
  kit::UniqueKernelHandle thread(reinterpret_cast<HANDLE>(raw));
  kit::UniqueKernelHandle forCaller = Duplicate(thread.get());
  if (!forCaller) *start = nullptr;  // the thread ends at once; it still counts until it has
  running_.push_back(std::move(thread));
  start.release();  // the thread owns its start record now
  ResumeThread(running_.back().get());
  if (!forCaller) ThrowHr(E_OUTOFMEMORY);
  return forCaller;
}

void WorkerThreads::CloseAndWait() {
  for (;;) {
    std::vector<kit::UniqueKernelHandle> copies;
    {
      std::lock_guard guard(lock_);
      ReapEnded();
      if (running_.empty()) {
        closed_ = true;
        return;
      }
      for (const auto& thread : running_) copies.push_back(Duplicate(thread.get()));
    }
    for (const auto& thread : copies) {
      if (thread) WaitDispatchingSent(thread.get(), INFINITE);
    }
  }
}

void WorkerThreads::Reopen() {
  std::lock_guard guard(lock_);
  closed_ = false;
}
