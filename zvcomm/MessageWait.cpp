// A wait that keeps serving sent messages.
#include "zvcomm/MessageWait.h"

DWORD WaitDispatchingSent(HANDLE object, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  for (;;) {
    DWORD remaining = INFINITE;
    if (timeoutMs != INFINITE) {
      const ULONGLONG elapsed = GetTickCount64() - start;
      // The remaining time is recomputed from the start on each pass, so the time spent serving
      // messages does not lengthen the wait. With 1000 ms and 400 ms elapsed, the wait is 600 ms.
      remaining = elapsed >= timeoutMs ? 0 : static_cast<DWORD>(timeoutMs - elapsed);
    }
    const DWORD result = MsgWaitForMultipleObjectsEx(1, &object, remaining, QS_SENDMESSAGE, MWMO_INPUTAVAILABLE);
    // WAIT_OBJECT_0 + 1 means a sent message arrived; every other result, including the object's
    // own signal, is returned.
    if (result != WAIT_OBJECT_0 + 1) return result;
    MSG message;
    // PM_QS_SENDMESSAGE limits the peek to sent messages, and PM_NOREMOVE leaves any posted
    // messages in the queue.
    PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // delivers the sent messages
  }
}
