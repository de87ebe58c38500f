// Waits that keep serving sent messages.
#include "kit/forms/Wait.h"

#include <vector>

namespace kit::forms {

DWORD WaitServingSentMessages(std::initializer_list<HANDLE> handles, DWORD timeoutMs, bool waitAll) {
  const std::vector<HANDLE> list(handles);
  const DWORD count = static_cast<DWORD>(list.size());
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD left = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG spent = GetTickCount64() - start;
      left = spent >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - spent);
    }
    const DWORD r = MsgWaitForMultipleObjectsEx(count, list.data(), left, QS_SENDMESSAGE,
                                                MWMO_INPUTAVAILABLE | (waitAll ? MWMO_WAITALL : 0));
    if (r != WAIT_OBJECT_0 + count) return r;
    // Peeking delivers the sent messages; nothing posted is taken from the queue.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace kit::forms
