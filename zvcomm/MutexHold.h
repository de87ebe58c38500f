// Holding a named mutex shared with other processes for the length of a scope.
#pragma once

#include "zvcomm/CommError.h"

#include <windows.h>

// Holds a named mutex that may have been abandoned by a process that ended while holding it.
class MutexHold {
 public:
  explicit MutexHold(HANDLE mutex) : mutex_(mutex) {
    const DWORD result = WaitForSingleObject(mutex_, INFINITE);
    if (result != WAIT_OBJECT_0 && result != WAIT_ABANDONED) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  }
  ~MutexHold() { ReleaseMutex(mutex_); }
  MutexHold(const MutexHold&) = delete;
  MutexHold& operator=(const MutexHold&) = delete;

 private:
  HANDLE mutex_;
};
