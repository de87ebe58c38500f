// The site manager's session, locks, exchanges, sessions and request registry.
#include "zvcomm/CommMgr.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/MessageWait.h"
#include "zvcomm/RequestJob.h"

namespace {

struct EndpointInfo {
  const char* path;
  const char* root;
};

// Gives the servlet path and the root element name for an endpoint. Upload, and any value outside
// the enum, reaches the upload pair after the switch.
EndpointInfo Info(Endpoint endpoint) {
  switch (endpoint) {
    case Endpoint::Login:
      return {"/servlet/PartnerLoginXMI", "partner_login"};
    case Endpoint::Query:
      return {"/servlet/PartnerQueryXMI", "partner_query"};
    case Endpoint::Purchase:
      return {"/servlet/PartnerPurchaseXMI", "partner_purchase"};
    case Endpoint::Upload:
      break;
  }
  return {"/servlet/PartnerUploadXMI", "partner_upload"};
}

}  // namespace

// config_ is declared first, so it is moved in before session_ and connection_ read its agent,
// timeout and line. The site mutex is unnamed, so it orders exchanges only within this process; a
// failed creation is raised as E_OUTOFMEMORY.
CCommMgr::CCommMgr(SiteConfig config)
    : config_(std::move(config)),
      session_(std::make_shared<InternetSession>(config_.agent, config_.receiveTimeoutMs)),
      siteMutex_(CreateMutexW(nullptr, FALSE, nullptr)),
      connection_(config_.line) {
  if (!siteMutex_) ThrowHr(E_OUTOFMEMORY);
}

CCommMgr::~CCommMgr() = default;

CCommMgr::SiteLock::SiteLock(CCommMgr& manager) : mutex_(manager.siteMutex_.get()) {
  // An abandoned mutex is still owned by this thread now: the action that held it has ended.
  if (WaitDispatchingSent(mutex_, INFINITE) == WAIT_FAILED) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
}

// A Win32 mutex belongs to the thread that acquired it, so a SiteLock must be destroyed on the
// thread that built it.
CCommMgr::SiteLock::~SiteLock() { ReleaseMutex(mutex_); }

// Each post makes a new shared request that carries the site's tick source. Run puts it in the
// current-request slot and waits for its thread.
XmlDocument CCommMgr::PostDocument(const std::string& url, const std::string& document) {
  const auto request = std::make_shared<CHttpRequest>(session_, url, document, config_.ticks);
  return request->Run(*this);
}

XmlDocument CCommMgr::PostDocumentWithFile(const std::string& url, const std::string& document,
                                           const std::string& filePath, ProgressSink& sink) {
  const auto request = std::make_shared<CHttpRequest>(session_, url, document, config_.ticks, &filePath, &sink);
  return request->Run(*this);
}

// The slot holds at most one exchange. AbortCurrent reads it under the same lock, so setting,
// aborting and clearing never race.
void CCommMgr::SetCurrentRequest(std::shared_ptr<CHttpRequest> request) {
  std::lock_guard guard(currentLock_);
  current_ = std::move(request);
}

// Takes only currentLock_ and never the site lock, so a cancel reaches the exchange while another
// thread holds the site lock for it. With no exchange running it does nothing.
void CCommMgr::AbortCurrent(int code) {
  std::lock_guard guard(currentLock_);
  if (current_) current_->SetAbort(code);
}

std::string CCommMgr::EndpointUrl(Endpoint endpoint, bool secure) const {
  const std::string& host = endpoint == Endpoint::Upload ? config_.uploadHost : config_.webHost;
  return (secure ? "https://" : "http://") + host + Info(endpoint).path;
}

std::string CCommMgr::WebUrl(const std::string& path) const { return "http://" + config_.webHost + path; }

CXmiElement CCommMgr::MakeRequest(Endpoint endpoint, const char* action) {
  CXmiElement root(Info(endpoint).root);
  root.SetAttribute("action", action);
  root.SetAttribute("version", "3.0");
  return root;
}

// A non-null filePath needs a non-null sink, since both are dereferenced. The reply's root must
// match the endpoint's root name and this action, and a failing status raises; any other reply is
// returned.
CXmiResponse CCommMgr::RunAction(Endpoint endpoint, const char* action, const CXmiElement& request, bool secure,
                                 const std::string* filePath, ProgressSink* sink) {
  const std::string url = EndpointUrl(endpoint, secure);
  CXmiResponse reply(filePath ? PostDocumentWithFile(url, request.ToDocument(), *filePath, *sink)
                              : PostDocument(url, request.ToDocument()));
  reply.Parse();
  reply.CheckRoot(Info(endpoint).root, action);
  CheckHr(CXmiResponse::GetStatus(reply.Root()));
  return reply;
}

DWORD CCommMgr::AddSession(const std::string& sessionId, const std::string& userId, const std::string& sourceId) {
  // The lock is held across the retry loop, so two callers can never both take the same free tick
  // as their handle.
  std::lock_guard guard(sessionsLock_);
  DWORD handle = config_.ticks();
  // When the tick count equals an open handle, it sleeps 1 ms and reads the tick again until the
  // value is free.
  while (sessions_.count(handle)) {
    Sleep(1);  // the next tick gives the next candidate
    handle = config_.ticks();
  }
  sessions_[handle] = SessionEntry{sessionId, userId, sourceId};
  return handle;
}

std::string CCommMgr::GetSessionId(DWORD session) const {
  std::lock_guard guard(sessionsLock_);
  const auto it = sessions_.find(session);
  // An unknown handle gives an empty string rather than raising; the two getters below do the
  // same.
  return it == sessions_.end() ? std::string() : it->second.sessionId;
}

std::string CCommMgr::GetUserId(DWORD session) const {
  std::lock_guard guard(sessionsLock_);
  const auto it = sessions_.find(session);
  return it == sessions_.end() ? std::string() : it->second.userId;
}

std::string CCommMgr::GetSourceId(DWORD session) const {
  std::lock_guard guard(sessionsLock_);
  const auto it = sessions_.find(session);
  return it == sessions_.end() ? std::string() : it->second.sourceId;
}

void CCommMgr::CheckSession(DWORD session) const {
  // A session counts as open only when its user id is non-empty, so a handle added with an empty
  // user id is treated as unknown.
  if (GetUserId(session).empty()) ThrowHr(E_INVALIDARG);
}

void CCommMgr::RemoveSession(DWORD session) {
  std::lock_guard guard(sessionsLock_);
  sessions_.erase(session);
}

void CCommMgr::StartJob(const std::shared_ptr<CRequestJob>& job, DWORD* requestId) {
  std::lock_guard guard(jobsLock_);
  // Cap check, id, registration and thread start all happen under jobsLock_. With the default cap
  // of 4, a fifth job is refused with E_PENDING until RemoveRequest frees a place.
  if (jobs_.size() >= config_.maxRequests) ThrowHr(E_PENDING);
  const DWORD id = CCommApp::Instance().NextRequestId();
  job->SetId(id);
  *requestId = id;  // before the thread starts, so no event can come before the host knows the id
  jobs_[id] = job;
  try {
    CCommApp::Instance().StartWorker([job] { job->ThreadMain(); });
  } catch (...) {
    // If the thread cannot start, the job is unregistered before the failure is rethrown, so it
    // never takes up a place under the cap.
    jobs_.erase(id);
    throw;
  }
}

void CCommMgr::RemoveRequest(DWORD requestId) {
  std::lock_guard guard(jobsLock_);
  jobs_.erase(requestId);
}

void CCommMgr::CancelAll() {
  std::lock_guard guard(jobsLock_);
  // Each job's Cancel runs while jobsLock_ is held, so no job is added or removed during the
  // sweep.
  for (auto& [id, job] : jobs_) job->Cancel();
}

bool CCommMgr::HasRequests() const {
  std::lock_guard guard(jobsLock_);
  // True from a job's StartJob until its RemoveRequest.
  return !jobs_.empty();
}
