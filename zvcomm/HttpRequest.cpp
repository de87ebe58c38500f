// Running an exchange on its own thread, with credentials, progress and abort.
#include "zvcomm/HttpRequest.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/Credentials.h"
#include "zvcomm/MessageWait.h"

#include "kit/text/Utf.h"

namespace {

// Run checks for an abort at each 250 ms poll. After closing the request it waits up to 30 s for
// the thread, and the file is read in 4096-byte pieces.
constexpr DWORD kPollMs = 250;
constexpr DWORD kAbortGraceMs = 30000;
constexpr DWORD kPieceSize = 4096;

bool NeedsCredentials(DWORD status) { return status == HTTP_STATUS_DENIED || status == HTTP_STATUS_PROXY_AUTH_REQ; }

// Keeps an exchange in the site manager's current-request slot while it runs.
class CurrentRequest {
 public:
  // Clears the slot on every exit from Run, including a throw, so AbortCurrent never reaches an
  // exchange that has finished.
  CurrentRequest(CCommMgr& manager, std::shared_ptr<CHttpRequest> request) : manager_(manager) {
    manager_.SetCurrentRequest(std::move(request));
  }
  ~CurrentRequest() { manager_.SetCurrentRequest(nullptr); }
  CurrentRequest(const CurrentRequest&) = delete;
  CurrentRequest& operator=(const CurrentRequest&) = delete;

 private:
  CCommMgr& manager_;
};

}  // namespace

// The file path is copied, but the sink is only pointed to. It must stay valid until Run returns,
// since Run clears the pointer only on abort.
CHttpRequest::CHttpRequest(std::shared_ptr<InternetSession> session, std::string url, std::string document,
                           const TickSource& ticks, const std::string* filePath, ProgressSink* sink)
    : session_(std::move(session)),
      url_(std::move(url)),
      body_(MakeBody(document, ticks, filePath)),
      withFile_(filePath != nullptr),
      filePath_(filePath ? *filePath : std::string()),
      sink_(sink) {}

void CHttpRequest::SetAbort(int code) {
  std::lock_guard guard(lock_);
  abort_ = code;
}

HINTERNET CHttpRequest::Request() {
  std::lock_guard guard(lock_);
  // After an abort has closed the request, every later access raises the abort code, or E_ABORT if
  // none was set. The exchange thread stops at its next network step.
  if (requestClosed_) ThrowHr(abort_ ? abort_ : E_ABORT);
  return request_.get();
}

void CHttpRequest::ThrowIfAborted() {
  std::lock_guard guard(lock_);
  if (abort_) ThrowHr(abort_);
}

XmlDocument CHttpRequest::Run(CCommMgr& manager) {
  CurrentRequest current(manager, shared_from_this());
  auto self = shared_from_this();  // the exchange thread shares the request, and may outlive this call
  const kit::UniqueKernelHandle thread = CCommApp::Instance().StartWorker([self] { self->Exchange(); });
  // While the thread runs, Run serves sent messages in 250 ms steps. An abort set after the thread
  // finished (done_) is ignored, and the result is read instead.
  while (WaitDispatchingSent(thread.get(), kPollMs) == WAIT_TIMEOUT) {
    int abort;
    {
      std::lock_guard guard(lock_);
      abort = done_ ? 0 : abort_;
    }
    if (!abort) continue;
    // Closing the platform request makes the thread's pending network call fail.
    for (;;) {
      {
        std::lock_guard guard(lock_);
        // If the thread has not stored its request yet and has not finished, Run keeps polling.
        // Once the flag is set, ExchangeBody raises the abort instead of storing a handle.
        if (request_ || done_) {
          request_.reset();
          requestClosed_ = true;
          break;
        }
      }
      if (WaitDispatchingSent(thread.get(), kPollMs) != WAIT_TIMEOUT) break;
    }
    // Run waits up to 30 s for the thread to end and then raises the abort either way; the thread
    // keeps running on its own reference.
    WaitDispatchingSent(thread.get(), kAbortGraceMs);
    {
      std::lock_guard guard(sinkLock_);  // waits for a progress report in flight
      // With the pointer cleared, a late report from a thread that is still running only checks
      // for the abort. It never calls a sink whose owner may be gone.
      sink_ = nullptr;
    }
    ThrowHr(abort);
  }
  HRESULT result;
  {
    std::lock_guard guard(lock_);
    result = result_;
  }
  // Any result other than S_OK is raised, including S_FALSE from a declined credential question or
  // a refused progress report.
  if (result != S_OK) ThrowHr(result);
  if (reply_.empty() || reply_[0] == '\0') ThrowHr(ZVC_E_BADREPLY);
  XMLDocumentHandle document = nullptr;
  CheckHr(ParseXMLDocumentStream(reply_.c_str(), &document));  // the reply ends at its first zero byte
  return XmlDocument(document);
}

void CHttpRequest::Exchange() noexcept {
  // Every failure is kept in result_ and never escapes the thread. Resetting request_ here closes
  // the handle from the thread's side, and done_ stops Run from closing it too.
  const HRESULT result = Guarded([this] {
    ExchangeBody();
    return S_OK;
  });
  std::lock_guard guard(lock_);
  request_.reset();
  result_ = result;
  done_ = true;
}

void CHttpRequest::ExchangeBody() {
  const std::optional<CrackedUrl> url = CrackUrl(url_);
  if (!url) ThrowHr(E_INVALIDARG);
  const UniqueInternet connection = OpenConnection(*session_, *url);
  UniqueInternet request =
      OpenRequest(*session_, connection.get(), L"POST", *url, reinterpret_cast<DWORD_PTR>(this));
  {
    std::lock_guard guard(lock_);
    // An abort came before the request was stored, and abort_ is non-zero, since requestClosed_ is
    // set only on an abort.
    if (requestClosed_) ThrowHr(abort_);
    request_ = std::move(request);
  }
  AddHeaders(Request(), body_.ContentTypeHeader());

  kit::UniqueFile file;
  ULONGLONG fileLength = 0;
  if (withFile_) {
    // Share mode 0 keeps other openers out of the file while it is being sent.
    file.reset(CreateFileW(kit::Widen(filePath_).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    if (!file) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size)) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    fileLength = static_cast<ULONGLONG>(size.QuadPart);
  }

  CredentialPrompt credentials;
  DWORD status;
  // Each pass sends the body and reads the status. A 401 or 407 asks the host and sends again, and
  // Ask raises when the host declines, so the loop ends on any other status.
  for (;;) {
    if (withFile_ && !credentials.Asked()) {
      SendWithFile(file.get(), fileLength);
    } else {
      // Once credentials were given the body goes in one call: only then does WinINet answer the
      // server's challenge with them itself (Wine's streamed requests never do). No progress is
      // reported for a second pass anyway.
      const std::string text = withFile_ ? WholeBody(file.get()) : body_.Text();
      if (!HttpSendRequestW(Request(), nullptr, 0, const_cast<char*>(text.data()), static_cast<DWORD>(text.size()))) {
        ThrowLastInternetError();
      }
    }
    status = QueryStatus(Request());
    if (!NeedsCredentials(status)) break;
    credentials.Ask(status, Request());
  }
  // Any final status other than 200 gives ZVC_E_UNKNOWN.
  if (status != HTTP_STATUS_OK) ThrowHr(ZVC_E_UNKNOWN);
  // The body is appended to reply_, which Run reads only after the thread has ended.
  ReadBody(Request(), [this](const char* data, DWORD size) { reply_.append(data, size); });
}

void CHttpRequest::ReadFilePieces(HANDLE file, const std::function<void(const char*, DWORD)>& piece) {
  LARGE_INTEGER start{};
  // Rewinds the file so each pass, whether a forced retry or a send after credentials, reads it
  // from the start.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
  char buffer[kPieceSize];
  for (;;) {
    // An abort is checked before each piece is read, so a cancel stops a long file within one
    // 4096-byte read.
    ThrowIfAborted();
    DWORD read = 0;
    if (!ReadFile(file, buffer, kPieceSize, &read, nullptr)) ThrowHr(HRESULT_FROM_WIN32(GetLastError()));
    if (read == 0) return;
    piece(buffer, read);
  }
}

void CHttpRequest::SendWithFile(HANDLE file, ULONGLONG fileLength) {
  // The declared length covers all four parts. For example, a 300-byte XML part, a 120-byte file
  // header, a 10000-byte file and a 40-byte closing give 10460.
  const ULONGLONG total = fileLength + body_.xmlPart.size() + body_.fileHeader.size() + body_.closing.size();
  for (;;) {
    INTERNET_BUFFERSW buffers{};
    buffers.dwStructSize = sizeof buffers;
    buffers.dwBufferTotal = static_cast<DWORD>(total);
    if (!HttpSendRequestExW(Request(), &buffers, nullptr, 0, 0)) ThrowLastInternetError();
    Write(body_.xmlPart.data(), static_cast<DWORD>(body_.xmlPart.size()));
    Write(body_.fileHeader.data(), static_cast<DWORD>(body_.fileHeader.size()));
    ULONGLONG sent = 0;
    ReadFilePieces(file, [&](const char* data, DWORD size) {
      Write(data, size);
      sent += size;
      // A sink that answers false stops the upload with S_FALSE.
      if (!ReportProgress(fileLength, sent)) ThrowHr(S_FALSE);
    });
    Write(body_.closing.data(), static_cast<DWORD>(body_.closing.size()));
    if (HttpEndRequestW(Request(), nullptr, 0, 0)) return;
    const DWORD error = GetLastError();
    // ERROR_INTERNET_FORCE_RETRY means the whole body must be sent again, so the loop starts over
    // with HttpSendRequestEx; any other error is raised.
    if (error != ERROR_INTERNET_FORCE_RETRY) ThrowInternetError(error);
  }
}

std::string CHttpRequest::WholeBody(HANDLE file) {
  // Builds the whole body in memory, file included, for the single-call send.
  std::string text = body_.xmlPart + body_.fileHeader;
  ReadFilePieces(file, [&](const char* data, DWORD size) { text.append(data, size); });
  return text + body_.closing;
}

void CHttpRequest::Write(const char* data, DWORD size) {
  // InternetWriteFile may write less than asked, so it loops over the rest. A write of zero bytes
  // is raised as a dropped connection instead of looping forever.
  while (size > 0) {
    DWORD written = 0;
    if (!InternetWriteFile(Request(), data, size, &written)) ThrowLastInternetError();
    if (written == 0) ThrowInternetError(ERROR_INTERNET_CONNECTION_ABORTED);
    data += written;
    size -= written;
  }
}

bool CHttpRequest::ReportProgress(ULONGLONG fileLength, ULONGLONG sent) {
  // Holding sinkLock_ during the call makes Run's clearing of sink_ wait for a report in flight.
  // Without a sink, a report only checks for an abort.
  std::lock_guard guard(sinkLock_);
  if (!sink_) {
    ThrowIfAborted();
    return true;
  }
  return sink_->Progress(fileLength, sent);
}
