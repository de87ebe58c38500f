// Talking to the local test service's control paths with WinINet, and trusting its CA.
#include "TestService.h"

#include "kit/text/Utf.h"

#include <wincrypt.h>
#include <wininet.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <sstream>

namespace {

// The state file and the CA file are named by Linux paths; Wine's drive Z: is the root.
std::string WindowsPath(std::string path) {
  // Only absolute paths are rewritten, so /tmp/ca.der becomes Z:\tmp\ca.der. Relative paths pass
  // through unchanged.
  if (!path.empty() && path[0] == '/') {
    for (char& c : path) {
      if (c == '/') c = '\\';
    }
    path = "Z:" + path;
  }
  return path;
}

std::string ReadFile(const std::string& path) {
  HANDLE file = CreateFileW(kit::Widen(WindowsPath(path)).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            0, nullptr);
  // A missing file throws, but an empty file yields an empty string, which TrustCa checks on its
  // own.
  if (file == INVALID_HANDLE_VALUE) throw std::runtime_error("cannot read " + path);
  std::string bytes;
  char buffer[4096];
  DWORD read = 0;
  while (::ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read) bytes.append(buffer, read);
  CloseHandle(file);
  return bytes;
}

// The state file holds key=value lines. Lines without '=' are skipped, the value keeps everything
// after the first '=', and a later duplicate key replaces an earlier one.
std::map<std::string, std::string> ReadState() {
  const char* state = std::getenv("ZVCOMM_TESTSVC_STATE");
  if (!state) throw std::runtime_error("ZVCOMM_TESTSVC_STATE is not set: run the tests through ctest");
  std::istringstream in(ReadFile(state));
  std::map<std::string, std::string> values;
  for (std::string line; std::getline(in, line);) {
    const size_t eq = line.find('=');
    if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
  }
  // Only port is checked here. A missing ca_der surfaces as std::out_of_range from at() in the
  // constructor.
  if (!values.count("port")) throw std::runtime_error("the test service's state file has no port");
  return values;
}

// The DER certificate goes into the current user's Root store, so WinINet accepts the service's
// https certificate.
void TrustCa(const std::string& derPath) {
  const std::string der = ReadFile(derPath);
  if (der.empty()) throw std::runtime_error("cannot read the test CA " + derPath);
  HCERTSTORE root = CertOpenStore(CERT_STORE_PROV_SYSTEM_W, 0, 0, CERT_SYSTEM_STORE_CURRENT_USER, L"Root");
  if (!root) throw std::runtime_error("cannot open the Root store");
  const BOOL added = CertAddEncodedCertificateToStore(root, X509_ASN_ENCODING,
                                                      reinterpret_cast<const BYTE*>(der.data()),
                                                      static_cast<DWORD>(der.size()), CERT_STORE_ADD_USE_EXISTING, nullptr);
  // The store is closed before the result is checked, so the throw below does not leave it open.
  CertCloseStore(root, 0);
  if (!added) throw std::runtime_error("cannot add the test CA to the Root store");
}

// Every byte except letters, digits and -_.~ is percent-encoded, so "Beach & Sun" becomes
// "Beach%20%26%20Sun". Each byte of a UTF-8 character is encoded separately.
std::string Encode(const std::string& text) {
  std::string out;
  // The byte is taken as unsigned char so that values of 0x80 and above reach isalnum as
  // non-negative numbers.
  for (const unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      char hex[4];
      // Four chars hold '%', two hex digits and the terminator.
      std::snprintf(hex, sizeof hex, "%%%02X", c);
      out += hex;
    }
  }
  return out;
}

// This deleter lets unique_ptr close WinINet handles with InternetCloseHandle when Control
// returns.
struct InternetCloser {
  void operator()(HINTERNET h) const { InternetCloseHandle(h); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

}  // namespace

// The function-local static is built once per process on first use, so the state file is read and
// the CA trusted only once, even when threads race.
TestService& TestService::Get() {
  static TestService service;
  return service;
}

TestService::TestService() {
  const auto state = ReadState();
  port_ = std::stoi(state.at("port"));
  TrustCa(state.at("ca_der"));
}

std::string TestService::Control(const std::string& name,
                                 const std::vector<std::pair<std::string, std::string>>& query) {
  std::string path = "/control/" + name;
  // The first pair gets '?' and later pairs get '&'. Only the values are encoded, so
  // {{"email","a@b"},{"state","open"}} gives /control/order?email=a%40b&state=open.
  for (size_t i = 0; i < query.size(); ++i) path += (i ? "&" : "?") + query[i].first + "=" + Encode(query[i].second);
  // The handles are declared in opening order, so they close in reverse: request, then connection,
  // then session.
  const Internet session(InternetOpenW(L"zvcomm-tests-control", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0));
  const Internet connection(InternetConnectW(session.get(), L"127.0.0.1", static_cast<INTERNET_PORT>(port_), nullptr,
                                             nullptr, INTERNET_SERVICE_HTTP, 0, 0));
  const Internet request(HttpOpenRequestW(connection.get(), L"POST", kit::Widen(path).c_str(), nullptr, nullptr, nullptr,
                                          INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  std::string reply;
  DWORD status = 0, size = sizeof status;
  // The checks short-circuit, so nothing is sent without a request handle and the status is
  // queried only after a successful send.
  if (!request || !HttpSendRequestW(request.get(), nullptr, 0, nullptr, 0) ||
      !HttpQueryInfoW(request.get(), HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr)) {
    // The failure is recorded and the test keeps running with an empty reply. Callers that parse
    // it with stoull then throw std::invalid_argument.
    ADD_FAILURE() << "control " << path << " failed: " << GetLastError();
    return reply;
  }
  char buffer[4096];
  DWORD read = 0;
  while (InternetReadFile(request.get(), buffer, sizeof buffer, &read) && read) reply.append(buffer, read);
  // A reply other than 200 still returns its body after the failure is recorded.
  if (status != 200) ADD_FAILURE() << "control " << path << " answered " << status << ": " << reply;
  return reply;
}

void TestService::AddFault(const std::string& agent, const std::string& match, const std::string& kind, int count,
                           const std::string& arg) {
  Control("fault", {{"agent", agent}, {"match", match}, {"kind", kind}, {"count", std::to_string(count)}, {"arg", arg}});
}

// Each log line holds whitespace-separated fields: an index, then method, scheme, path, action,
// body length and file length. The index is read and dropped.
std::vector<TestService::Received> TestService::Log(const std::string& agent) {
  std::vector<Received> log;
  std::istringstream lines(Control("log", {{"agent", agent}}));
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    size_t index;
    Received r;
    fields >> index >> r.method >> r.scheme >> r.path >> r.action >> r.bodyLength >> r.fileLength;
    log.push_back(r);
  }
  return log;
}

std::string TestService::Xml(const std::string& agent, size_t index) {
  return Control("xml", {{"agent", agent}, {"index", std::to_string(index)}});
}

std::string TestService::Body(const std::string& agent, size_t index) {
  return Control("body", {{"agent", agent}, {"index", std::to_string(index)}});
}

std::string TestService::Headers(const std::string& agent, size_t index) {
  return Control("headers", {{"agent", agent}, {"index", std::to_string(index)}});
}

std::string TestService::NewAccount(const std::string& password) {
  const std::string email = UniqueName("user") + "@example.com";
  Control("account", {{"email", email}, {"password", password}, {"first_name", "Ann"}});
  return email;
}

ULONGLONG TestService::NewAlbum(const std::string& email, const std::string& title) {
  // The reply is the new album id as decimal text, and the description and date are the values the
  // album tests expect.
  return std::stoull(Control("album", {{"email", email}, {"title", title}, {"description", title + " photos"},
                                       {"day", "14"}, {"month", "7"}, {"year", "2005"}}));
}

ULONGLONG TestService::NewPhoto(const std::string& email, ULONGLONG album) {
  // An album of 0 means no album and is sent as an empty value.
  return std::stoull(Control("photo", {{"email", email}, {"album", album ? std::to_string(album) : ""}}));
}

std::string UniqueName(const std::string& prefix) {
  // Wine gives the same process ids again in later runs: the start time tells the processes apart.
  static const std::string process = [] {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return std::to_string(GetCurrentProcessId()) + "-" + std::to_string(now.QuadPart);
  }();
  // The atomic counter keeps names distinct across threads within one process, giving names like
  // user-4242-987654321-5.
  static std::atomic<int> counter{0};
  return prefix + "-" + process + "-" + std::to_string(++counter);
}

std::string NewTempFolder() {
  wchar_t temp[MAX_PATH];
  // GetTempPathW returns a path ending in a backslash, so the unique name is appended directly.
  GetTempPathW(MAX_PATH, temp);
  const std::string folder = kit::Narrow(temp) + UniqueName("zvcomm");
  CreateDirectoryW(kit::Widen(folder).c_str(), nullptr);
  return folder;
}
