// The transaction's thread: its states, the control requests from other threads, saving after every
// step, and the re-login after a resume.
#include "zvcomm/Archive.h"
#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/MessageWait.h"
#include "zvcomm/TransMgr.h"
#include "zvcomm/Transaction.h"

#include <cstring>

namespace {

constexpr DWORD kWaitSliceMs = 1000;
// Saves tried while a failed or cancelled transaction ends; after these it ends unsaved.
constexpr int kMaxSaveTries = 3;

}  // namespace

// A manual-reset event, unsignalled, that WaitForResume waits on.
CTransaction::CTransaction(CTransMgr* manager, std::shared_ptr<CCommMgr> site)
    : manager_(manager), site_(std::move(site)), resume_(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
  if (!resume_) ThrowHr(E_OUTOFMEMORY);
}

void CTransaction::Start() {
  std::lock_guard guard(lock_);
  // The thread holds its own reference, so the transaction lives until ThreadMain ends; the object
  // must already be owned by a shared_ptr.
  auto self = shared_from_this();
  thread_ = CCommApp::Instance().StartWorker([self] { self->ThreadMain(); });
}

void CTransaction::Cancel() {
  std::lock_guard guard(lock_);
  // Cancel is sticky: CheckControl never clears it, so every later check point raises it again.
  control_ = kControlCancel;
  if (site_) site_->AbortCurrent(kControlCancel);
}

HRESULT CTransaction::Stop(DWORD timeoutMs) {
  HANDLE thread;
  {
    std::lock_guard guard(lock_);
    if (control_ != kControlCancel) {
      control_ = kControlStop;
      if (site_) site_->AbortCurrent(kControlStop);
    }
    thread = thread_.get();
  }
  // A stop never replaces a pending cancel. The thread is waited on outside the lock, which
  // ThreadMain needs to finish; S_FALSE means it still ran when the timeout passed.
  if (!thread) return E_FAIL;
  return WaitDispatchingSent(thread, timeoutMs) == WAIT_OBJECT_0 ? S_OK : S_FALSE;
}

void CTransaction::RequestSuspend() {
  std::lock_guard guard(lock_);
  control_ = kControlSuspend;
  // Resetting the event keeps an earlier Resume from letting the next wait pass at once.
  ResetEvent(resume_.get());
}

HRESULT CTransaction::Resume() {
  std::lock_guard guard(lock_);
  if (state_ != kStateSuspended) return S_FALSE;
  SetEvent(resume_.get());
  return S_OK;
}

void CTransaction::CheckControl() {
  std::lock_guard guard(lock_);
  const DWORD control = control_;
  // Suspend and stop are consumed by the check that raises them. The codes 1 to 3 are success
  // values, so FAILED is false for them, which ThreadMain relies on to tell control requests from
  // failures.
  if (control != kControlCancel) control_ = kControlNone;
  if (control != kControlNone) ThrowHr(static_cast<HRESULT>(control));
}

void CTransaction::Save() {
  std::lock_guard guard(lock_);
  ArchiveWriter archive;
  Store(archive);
  manager_->WriteTransFile(Id(), archive.Data(), 2 * Info()->cbSize);
}

void CTransaction::SaveAndCheck() {
  std::lock_guard guard(lock_);
  Save();
  CheckControl();
}

HRESULT CTransaction::Notify(DWORD event, ULONG_PTR data1, ULONG_PTR data2, bool abandonOnFalse) {
  const HRESULT answer = CCommApp::Instance().Notify(Id(), event, data1, data2, context_);
  // An S_FALSE answer here also sets the sticky cancel, unlike NotifyOp, which only raises it.
  if (answer == S_FALSE && abandonOnFalse) {
    std::lock_guard guard(lock_);
    control_ = kControlCancel;
    ThrowHr(kControlCancel);
  }
  return answer;
}

HRESULT CTransaction::NotifyOp(DWORD event, ULONG_PTR data1, ULONG_PTR data2) {
  const HRESULT answer = Notify(event, data1, data2, false);
  if (answer == S_FALSE) ThrowHr(kControlCancel);
  return answer;
}

void CTransaction::NowInto(SYSTEMTIME& time) {
  SYSTEMTIME now;
  GetSystemTime(&now);
  std::memcpy(&time, &now, sizeof now);
}

void CTransaction::RunOperations(DWORD type) {
  const auto [first, last] = operations_.equal_range(type);
  for (auto at = first; at != last; ++at) {
    try {
      at->second->Run();
    } catch (const CommError& e) {
      // Only a suspension marks the operation, before the code climbs to ThreadMain; any other
      // result leaves its status as it was.
      if (e.hr() == kControlSuspend) at->second->MarkInterrupted();
      throw;
    }
  }
}

void CTransaction::WaitForResume() {
  while (WaitForSingleObject(resume_.get(), kWaitSliceMs) == WAIT_TIMEOUT) CheckControl();
  ULONG_PTR context = context_;
  Notify(ZVCE_SITERESUMETRANS, reinterpret_cast<ULONG_PTR>(Info()), reinterpret_cast<ULONG_PTR>(&context), true);
  context_ = context;
  try {
    Relogin();
  } catch (const CommError& e) {
    if (e.hr() == kControlCancel) throw;
    // A failed login makes the transaction not resumable; control codes pass through unchanged.
    ThrowHr(FAILED(e.hr()) ? ZVC_E_NOTRESUMABLE : e.hr());
  }
}

void CTransaction::Relogin() {
  HRESULT last = S_OK;
  for (;;) {
    ZVCPASSWORDQUERY query{};
    query.lpszUserId = Info()->lpszUserId;
    query.hrLastResult = last;
    const char* password = nullptr;
    Notify(ZVCE_QUERYUSERPASSWORD, reinterpret_cast<ULONG_PTR>(&query), reinterpret_cast<ULONG_PTR>(&password), true);
    // An empty answer asks again with ZVC_E_INVALIDPASSWORD as the last result; the loop ends only
    // on a login, a control code or the host's S_FALSE.
    if (!password || !*password) {
      last = ZVC_E_INVALIDPASSWORD;
      continue;
    }
    try {
      session_ = site_->Login(Info()->lpszSourceId, Info()->lpszUserId, password);
      return;
    } catch (const CommError& e) {
      if (!FAILED(e.hr())) throw;
      last = e.hr();
    }
  }
}

void CTransaction::Step(DWORD state) {
  switch (state) {
    case kStateNew: {
      Notify(ZVCE_SITEBEGINTRANS, reinterpret_cast<ULONG_PTR>(Info()), 0, true);
      NowInto(Info()->stStart);
      // The id lets LoadPending find this transaction; ThreadMain deletes the value only once the
      // transaction finishes.
      CCommApp::Instance().GetProfile().WriteInt("Active Transaction", Id());
      SetState(kStatePurchaseFirst, previous_);
      return SaveAndCheck();
    }
    case kStatePurchaseFirst:
      RunOperations(ZVCOT_PURCHASE);
      SetState(kStateUploads, previous_);
      return SaveAndCheck();
    case kStateUploads:
      RunOperations(ZVCOT_UPLOAD);
      SetState(kStatePurchaseSecond, previous_);
      return SaveAndCheck();
    case kStatePurchaseSecond:
      RunOperations(ZVCOT_PURCHASE);
      SetState(kStateShares, previous_);
      return SaveAndCheck();
    case kStateShares:
      RunOperations(ZVCOT_SHARE);
      SetState(kStateOperationsDone, previous_);
      return SaveAndCheck();
    case kStateOperationsDone:
      NowInto(Info()->stEnd);
      SetState(kStateFinished, previous_);
      return SaveAndCheck();
    case kStateFailed:
    case kStateCancelling: {
      if (state == kStateCancelling) {
        for (CTransOp* operation : Operations()) operation->OnCancel();
      }
      // Example: a failing save here raises into ThreadMain, which sets Failed with Finished as
      // previous and runs this case again; after three failed saves the step returns at once and
      // the loop ends on Finished.
      SetState(kStateFinished, previous_);
      // The end is reported also when the file can no longer be written.
      if (saveFailures_ >= kMaxSaveTries) return;
      try {
        // Cancelling only saves, since CheckControl would raise the sticky cancel again; Failed
        // still checks, so a pending cancel turns it into Cancelling.
        return state == kStateCancelling ? Save() : SaveAndCheck();
      } catch (const CommError& e) {
        if (FAILED(e.hr())) ++saveFailures_;
        throw;
      }
    }
    case kStateSuspended: {
      WaitForResume();
      std::lock_guard guard(lock_);
      // Goes back to the state the suspension interrupted, e.g. Uploads, which then runs again.
      SetState(previous_, kNoState);
      return;
    }
    default:
      return SaveAndCheck();
  }
}

void CTransaction::ThreadMain() {
  HRESULT result = S_OK;
  for (;;) {
    DWORD state;
    {
      std::lock_guard guard(lock_);
      // The state is read under the lock, but Step runs without holding it, so other threads can
      // post control requests during a long step.
      state = state_;
    }
    const HRESULT raised = Guarded([&] {
      Step(state);
      return S_OK;
    });
    {
      std::lock_guard guard(lock_);
      // Example: a suspend during Uploads gives Suspended with Uploads as previous; a failure
      // records the state it failed in as previous.
      if (FAILED(raised)) {
        result = raised;
        SetState(kStateFailed, state_);
      } else if (raised == kControlCancel) {
        result = S_FALSE;
        SetState(kStateCancelling, previous_);
      } else if (raised == kControlSuspend) {
        if (state_ != kStateSuspended) SetState(kStateSuspended, state_);
      } else if (raised == kControlStop) {
        SetState(kStateStopped, previous_);
      }
      // Stopped ends the thread without deleting the profile value, so the transaction stays
      // pending.
      if (state_ == kStateFinished || state_ == kStateStopped) break;
    }
  }
  if (state_ == kStateFinished) {
    Guarded([&] {
      CCommApp::Instance().GetProfile().DeleteValue("Active Transaction");
      const std::string sessionId = site_->GetSessionId(session_);
      ZVCTRANSRESULT end{};
      end.lpszSessionId = sessionId.c_str();
      end.hrResult = result;
      CCommApp::Instance().Notify(Id(), ZVCE_SITEENDTRANS, reinterpret_cast<ULONG_PTR>(Info()),
                                  reinterpret_cast<ULONG_PTR>(&end), context_);
      return S_OK;
    });
  }
  manager_->Clear(this);
}
