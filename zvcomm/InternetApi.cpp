// WinINet calls shared by the exchanges and downloads.
#include "zvcomm/InternetApi.h"

#include "zvcomm/CommError.h"
#include "zvcomm/ResultCodes.h"

#include "kit/text/Utf.h"

#include <vector>

namespace {

// The size of each InternetReadFile call and of the stack buffer in ReadBody, so no piece handed
// on is longer than this.
constexpr DWORD kPieceSize = 4096;
// Each line ends in CR LF, as AddHeaders expects. Gzip is offered because OpenRequest also turns
// on decoding, so the reads return the decoded bytes.
constexpr const char* kFixedHeaders =
    "Accept-Encoding: gzip\r\n"
    "Accept-Language: en\r\n"
    "Accept-Charset: iso-8859-1,*,utf-8\r\n";

// Installed on the session so that status notifications have a target; every notification is
// dropped.
void CALLBACK IgnoreStatus(HINTERNET, DWORD_PTR, DWORD, LPVOID, DWORD) {}

// The result of InternetSetOptionW is ignored, so an option that cannot be set leaves the handle's
// default in place.
void SetDword(HINTERNET handle, DWORD option, DWORD value) {
  InternetSetOptionW(handle, option, &value, sizeof value);
}

}  // namespace

namespace {

// Wine hands some socket errors through where Windows reports the internet layer's own.
DWORD InternetErrorOf(DWORD error) {
  // Only these four socket errors are rewritten; every other number passes through unchanged to
  // the error table. For example, WSAETIMEDOUT becomes ERROR_INTERNET_TIMEOUT and so raises the
  // same code as a WinINet time-out.
  switch (error) {
    case WSAETIMEDOUT:
      return ERROR_INTERNET_TIMEOUT;
    case WSAECONNRESET:
      return ERROR_INTERNET_CONNECTION_RESET;
    case WSAECONNABORTED:
      return ERROR_INTERNET_CONNECTION_ABORTED;
    case WSAECONNREFUSED:
      return ERROR_INTERNET_CANNOT_CONNECT;
    default:
      return error;
  }
}

}  // namespace

// The mapping runs before the conversion, so a socket error and its internet-layer twin raise one
// code.
void ThrowInternetError(DWORD error) { ThrowHr(InternetErrorToHr(InternetErrorOf(error))); }

void ThrowLastInternetError() { ThrowInternetError(GetLastError()); }

// Each buffer holds the whole URL plus a terminator, since no part can be longer than the URL
// itself. An empty URL returns nothing without calling WinINet.
std::optional<CrackedUrl> CrackUrl(const std::string& url) {
  const std::wstring wide = kit::Widen(url);
  std::vector<wchar_t> host(wide.size() + 1), path(wide.size() + 1), extra(wide.size() + 1);
  URL_COMPONENTSW parts{};
  parts.dwStructSize = sizeof parts;
  parts.lpszHostName = host.data();
  parts.dwHostNameLength = static_cast<DWORD>(host.size());
  parts.lpszUrlPath = path.data();
  parts.dwUrlPathLength = static_cast<DWORD>(path.size());
  parts.lpszExtraInfo = extra.data();
  parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
  if (wide.empty() || !InternetCrackUrlW(wide.c_str(), static_cast<DWORD>(wide.size()), 0, &parts)) {
    return std::nullopt;
  }
  CrackedUrl cracked;
  cracked.scheme = parts.nScheme;
  cracked.host.assign(host.data(), parts.dwHostNameLength);
  cracked.port = parts.nPort;
  cracked.object.assign(path.data(), parts.dwUrlPathLength);
  cracked.object.append(extra.data(), parts.dwExtraInfoLength);
  if (cracked.object.empty()) cracked.object = L"/";
  return cracked;
}

InternetSession::InternetSession(const std::string& agent, DWORD receiveTimeoutMs)
    : session_(InternetOpenW(kit::Widen(agent).c_str(), INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)),
      receiveTimeoutMs_(receiveTimeoutMs) {
  // If InternetOpenW fails, its error is raised, so a constructed session always holds an open
  // handle.
  if (!session_) ThrowLastInternetError();
  InternetSetStatusCallbackW(session_.get(), &IgnoreStatus);
}

UniqueInternet OpenConnection(const InternetSession& session, const CrackedUrl& url) {
  // Context 1 is nonzero, so WinINet reports this connection's status to the callback that does
  // nothing.
  UniqueInternet connection(InternetConnectW(session.get(), url.host.c_str(), url.port, nullptr, nullptr,
                                             INTERNET_SERVICE_HTTP, 0, 1));
  if (!connection) ThrowLastInternetError();
  return connection;
}

UniqueInternet OpenRequest(const InternetSession& session, HINTERNET connection, const wchar_t* verb,
                           const CrackedUrl& url, DWORD_PTR context) {
  DWORD flags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_KEEP_CONNECTION;
  if (url.Secure()) flags |= INTERNET_FLAG_SECURE;
  UniqueInternet request(
      HttpOpenRequestW(connection, verb, url.object.c_str(), L"HTTP/1.0", nullptr, nullptr, flags, context));
  if (!request) ThrowLastInternetError();
  // Wine sets no time-out of its own; without one an aborted exchange could never end.
  SetDword(request.get(), INTERNET_OPTION_RECEIVE_TIMEOUT, session.ReceiveTimeout());
  // The send time-out reuses the receive time-out value, so a stalled upload also ends after the
  // same span.
  SetDword(request.get(), INTERNET_OPTION_SEND_TIMEOUT, session.ReceiveTimeout());
  // With decoding on, WinINet inflates a compressed reply. ReadBody therefore cannot compare its
  // byte count with Content-Length when the reply is encoded.
  SetDword(request.get(), INTERNET_OPTION_HTTP_DECODING, TRUE);
  AddHeaders(request.get(), kFixedHeaders);
  return request;
}

void AddHeaders(HINTERNET request, const std::string& lines) {
  const std::wstring wide = kit::Widen(lines);
  // HTTP_ADDREQ_FLAG_ADD_IF_NEW leaves a header that is already present unchanged. The length is
  // counted in wide characters.
  if (!HttpAddRequestHeadersW(request, wide.c_str(), static_cast<DWORD>(wide.size()),
                              HTTP_ADDREQ_FLAG_ADD_IF_NEW)) {
    ThrowLastInternetError();
  }
}

DWORD QueryStatus(HINTERNET request) {
  DWORD status = 0;
  DWORD size = sizeof status;
  // HTTP_QUERY_FLAG_NUMBER makes WinINet return the status as a number, for example 200, rather
  // than as text.
  if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    ThrowLastInternetError();
  }
  return status;
}

std::optional<ULONGLONG> QueryContentLength(HINTERNET request) {
  wchar_t text[32];
  // The size is given in bytes (64), so the buffer holds 32 wide characters.
  DWORD size = sizeof text;
  if (!HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, text, &size, nullptr)) return std::nullopt;
  wchar_t* end = nullptr;
  const ULONGLONG length = wcstoull(text, &end, 10);
  // Text with no digits, or with anything after them, gives nothing. For example, "123" gives 123,
  // while "12a" and an empty value give nothing.
  if (end == text || *end != L'\0') return std::nullopt;
  return length;
}

namespace {

bool IsEncoded(HINTERNET request) {
  wchar_t text[64];
  DWORD size = sizeof text;
  // Any non-empty Content-Encoding counts as encoded, whatever its value.
  return HttpQueryInfoW(request, HTTP_QUERY_CONTENT_ENCODING, text, &size, nullptr) && text[0] != L'\0';
}

}  // namespace

void ReadBody(HINTERNET request, const std::function<void(const char* data, DWORD size)>& piece) {
  // With decoding, Content-Length counts the encoded bytes, not what the reads give.
  const std::optional<ULONGLONG> announced = IsEncoded(request) ? std::nullopt : QueryContentLength(request);
  ULONGLONG received = 0;
  char buffer[kPieceSize];
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer, kPieceSize, &read)) ThrowLastInternetError();
    // A successful read of zero bytes is how WinINet marks the end of the body.
    if (read == 0) break;
    received += read;
    piece(buffer, read);
  }
  // Only a short body is an error. For example, an announced 10000 bytes with 8192 received raises
  // a broken connection, while extra bytes are not checked.
  if (announced && received < *announced) ThrowInternetError(ERROR_INTERNET_CONNECTION_ABORTED);
}
