// Waiting on a kernel object without blocking the messages other threads send to this one: a worker's
// callback may SendMessage to the very thread that waits for it.
#pragma once

#include <windows.h>

// WaitForSingleObject that dispatches sent messages meanwhile. Returns WAIT_OBJECT_0, WAIT_ABANDONED_0,
// WAIT_TIMEOUT or WAIT_FAILED.
DWORD WaitDispatchingSent(HANDLE object, DWORD timeoutMs);
