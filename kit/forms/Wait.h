// Waiting on the interface thread without deadlocking against a worker that sends it a message.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace kit::forms {

// Waits until one of the handles is signalled (all of them with waitAll) or the time is up, serving
// the messages other threads send to this thread's windows (SendMessage) meanwhile; posted messages
// and input stay queued. Returns WAIT_OBJECT_0 + i, WAIT_TIMEOUT or WAIT_FAILED (WAIT_ABANDONED_0 + i
// for an abandoned mutex). timeoutMs may be INFINITE.
DWORD WaitServingSentMessages(std::initializer_list<HANDLE> handles, DWORD timeoutMs, bool waitAll = false);

}  // namespace kit::forms
