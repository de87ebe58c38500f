// The dial and hang-up threads and the connection exports' logic.
#include "zvcomm/Connection.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/MessageWait.h"

#include <wininet.h>

namespace {

// The number of seconds the hang-up thread keeps polling for the line to drop.
constexpr ULONGLONG kHangUpLimitSeconds = 29;

// Reads EnableAutodial from the current user's internet settings. A missing value, a value of
// another type, or zero all count as disabled.
bool AutodialEnabled() {
  DWORD value = 0;
  DWORD size = sizeof value;
  return RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings",
                      L"EnableAutodial", RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS &&
         value != 0;
}

}  // namespace

bool DialLine::IsConnected(DWORD* flags) { return InternetGetConnectedState(flags, 0) != FALSE; }

bool DialLine::Dial() { return InternetAutodial(INTERNET_AUTODIAL_FORCE_ONLINE, nullptr) != FALSE; }

bool DialLine::HangUp() { return InternetAutodialHangup(0) != FALSE; }

void CConnection::WaitForHangUp() {
  // The handle is duplicated under the lock and waited on outside it, so Disconnect can replace
  // hangUp_ meanwhile without closing the handle being waited on. If no hang-up was started, or
  // duplication fails, copy stays empty and nothing is waited for.
  kit::UniqueKernelHandle copy;
  {
    std::lock_guard guard(lock_);
    if (hangUp_) {
      DuplicateHandle(GetCurrentProcess(), hangUp_.get(), GetCurrentProcess(), copy.put(), SYNCHRONIZE, FALSE, 0);
    }
  }
  if (copy) WaitDispatchingSent(copy.get(), INFINITE);
}

bool CConnection::IsConnected() {
  DWORD flags = 0;
  return line_->IsConnected(&flags);
}

HRESULT CConnection::Connect() {
  // Waiting for a hang-up first keeps a dial from starting while the line is still going down.
  WaitForHangUp();
  DWORD flags = 0;
  if (line_->IsConnected(&flags) || (flags & INTERNET_CONNECTION_LAN)) return S_FALSE;
  if (flags & INTERNET_CONNECTION_MODEM_BUSY) return E_PENDING;
  CCommApp::Instance().StartWorker([line = line_] {
    // The report's data is E_ABORT when autodial is off, S_OK when the dial succeeds, and E_FAIL
    // otherwise.
    const HRESULT result = !AutodialEnabled() ? E_ABORT : line->Dial() ? S_OK : E_FAIL;
    try {
      CCommApp::Instance().Notify(0, ZVCE_COMMCONNECTSTATUS, HrData(result), 0, kHostContext);
    } catch (...) {
      // The host's answer to the dial's report is ignored, failures included.
    }
  });
  return S_OK;
}

HRESULT CConnection::Disconnect() {
  DWORD flags = 0;
  if (!line_->IsConnected(&flags)) return S_OK;
  if (flags & INTERNET_CONNECTION_LAN) return S_FALSE;
  kit::UniqueKernelHandle thread = CCommApp::Instance().StartWorker([line = line_] {
    // A failed hang-up ends the thread at once. Otherwise it polls every 100 ms while the line is
    // up; with a start second of 100, polling stops once the tick second passes 129.
    if (!line->HangUp()) return;
    const ULONGLONG start = GetTickCount64() / 1000;
    DWORD state = 0;
    while (line->IsConnected(&state) && GetTickCount64() / 1000 - start <= kHangUpLimitSeconds) Sleep(100);
  });
  // The stored handle is what WaitForHangUp waits on. A later Disconnect replaces it, and only the
  // newest hang-up is waited for.
  std::lock_guard guard(lock_);
  hangUp_ = std::move(thread);
  return S_OK;
}
