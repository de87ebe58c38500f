// The module's thin layer over WinINet: handles, the internet session, URL splitting, the request
// set-up that every exchange and download shares, status and body reading, and internet errors.
#pragma once

#include "kit/win/UniqueHandle.h"

#include <windows.h>
#include <wininet.h>

#include <functional>
#include <optional>
#include <string>

struct InternetHandleTraits {
  using Type = HINTERNET;
  static Type Invalid() noexcept { return nullptr; }
  static void Close(Type h) noexcept { InternetCloseHandle(h); }
};
using UniqueInternet = kit::UniqueHandle<InternetHandleTraits>;

// Raises the result code of an internet error number (the error table; unlisted numbers give
// ZVC_E_UNKNOWN). Socket errors count as the internet layer's errors of the same meaning.
[[noreturn]] void ThrowInternetError(DWORD error);
// The same for GetLastError() of a failed WinINet call.
[[noreturn]] void ThrowLastInternetError();

struct CrackedUrl {
  INTERNET_SCHEME scheme = INTERNET_SCHEME_UNKNOWN;
  std::wstring host;
  INTERNET_PORT port = 0;
  std::wstring object;  // path and query
  bool Secure() const { return scheme == INTERNET_SCHEME_HTTPS; }
};

// Splits a URL into scheme, server, port and object; nothing when it cannot be split.
std::optional<CrackedUrl> CrackUrl(const std::string& url);

// The module's one internet session: the agent text, the system's preconfigured access and proxy.
class InternetSession {
 public:
  InternetSession(const std::string& agent, DWORD receiveTimeoutMs);
  HINTERNET get() const { return session_.get(); }
  DWORD ReceiveTimeout() const { return receiveTimeoutMs_; }

 private:
  UniqueInternet session_;
  DWORD receiveTimeoutMs_;
};

UniqueInternet OpenConnection(const InternetSession& session, const CrackedUrl& url);

// A request with the exchange flags (always reload, no cache write, keep the connection; secure for
// HTTPS), the session's time-outs, decoding of compressed replies and the fixed accept headers.
UniqueInternet OpenRequest(const InternetSession& session, HINTERNET connection, const wchar_t* verb,
                           const CrackedUrl& url, DWORD_PTR context);

void AddHeaders(HINTERNET request, const std::string& lines);  // each line ends in CR LF; only new ones

DWORD QueryStatus(HINTERNET request);
// The Content-Length of the reply; nothing when it has none.
std::optional<ULONGLONG> QueryContentLength(HINTERNET request);

// Reads the reply body in pieces of up to 4096 bytes until the server ends it, handing each piece to
// piece (which may raise to stop). A body shorter than its announced length is a broken connection.
void ReadBody(HINTERNET request, const std::function<void(const char* data, DWORD size)>& piece);
