// The exported functions: each checks that the module is initialised and its arguments, then does its
// work; whatever is raised inside becomes the result.
#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/CommMgr.h"
#include "zvcomm/InternetApi.h"
#include "zvcomm/RequestJob.h"
#include "zvcomm/TransMgr.h"
#include "zvcomm/zvcomm.h"

#include <objbase.h>

namespace {

CCommApp& App() { return CCommApp::Instance(); }

// A null pointer and an empty string both count as empty.
bool IsEmpty(const char* text) { return !text || !*text; }

// The result of each reserved export that does no work.
HRESULT Reserved() { return E_NOTIMPL; }

}  // namespace

extern "C" {

HRESULT __stdcall InitializeZVCOMM(const ZVCOMMINIT* init) {
  // A second call while the module is initialised returns S_OK without looking at init. Otherwise
  // cbSize must equal the struct's size exactly, and the callback, registry subkey and transaction
  // file path must be given.
  return Guarded([&] {
    if (App().IsInitialized()) return S_OK;
    if (!init || init->cbSize != sizeof(ZVCOMMINIT) || !init->lpfnCallback || IsEmpty(init->lpszRegSubkey) ||
        IsEmpty(init->lpszTransFilePath)) {
      return E_INVALIDARG;
    }
    return App().Initialize(*init);
  });
}

HRESULT __stdcall UninitializeZVCOMM(BOOL force) {
  return Guarded([&] { return App().Uninitialize(force != FALSE); });
}

HRESULT __stdcall CommConnect(void) {
  // SiteManager raises E_ABORT when the module is not initialised, and Guarded returns it.
  // Connect's S_FALSE or E_PENDING is passed through unchanged.
  return Guarded([] { return App().SiteManager()->Connection().Connect(); });
}

HRESULT __stdcall CommDisconnect(void) {
  return Guarded([] { return App().SiteManager()->Connection().Disconnect(); });
}

HRESULT __stdcall SiteLogin(const char* sourceId, const char* userId, const char* password, DWORD* session) {
  return Guarded([&] {
    // The manager is fetched before the arguments are checked, so an uninitialised module gives
    // E_ABORT even for bad arguments. The shared pointer keeps the manager alive for the whole
    // call.
    const auto site = App().SiteManager();
    if (IsEmpty(sourceId) || IsEmpty(userId) || IsEmpty(password) || !session) return E_INVALIDARG;
    *session = site->Login(sourceId, userId, password);
    return S_OK;
  });
}

HRESULT __stdcall SiteLogoff(DWORD session) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    // An unknown session gives E_INVALIDARG before any exchange is made.
    site->CheckSession(session);
    site->Logout(session);
    return S_OK;
  });
}

HRESULT __stdcall SiteCreateUserAccount(const char* sourceId, const char* email, const char* firstName,
                                        const char* password, BOOL notifications) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    if (IsEmpty(sourceId) || IsEmpty(email) || IsEmpty(firstName) || IsEmpty(password)) return E_INVALIDARG;
    // The accounts are created inside a short anonymous session.
    const DWORD anonymous = site->AnonymousLogin(sourceId);
    // The inner Guarded captures the creation's result instead of raising it, so the sign-out
    // below still runs when creation fails.
    const HRESULT result = Guarded([&] {
      site->CreateAccounts(anonymous, email, firstName, password, notifications != FALSE);
      return S_OK;
    });
    Guarded([&] {  // the anonymous session always goes; its sign-out's failure does not matter
      site->Logout(anonymous);
      return S_OK;
    });
    return result;
  });
}

HRESULT __stdcall SiteQueryAlbums(DWORD session, DWORD* requestId, ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    if (!requestId) return E_INVALIDARG;
    site->CheckSession(session);
    // S_OK means only that the job is registered and its thread started; the cap gives E_PENDING.
    // The id is in *requestId before the thread runs.
    site->StartJob(std::make_shared<AlbumQueryJob>(site, session, context), requestId);
    return S_OK;
  });
}

HRESULT __stdcall SiteQueryImagesStatus(DWORD session, const ULONGLONG* photoIds, WORD count, DWORD* requestId,
                                        ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    // count is a WORD, so from 1 to 65535 ids; zero is refused.
    if (!photoIds || count == 0 || !requestId) return E_INVALIDARG;
    site->CheckSession(session);
    site->StartJob(std::make_shared<PhotoStatusJob>(site, session, context, photoIds, count), requestId);
    return S_OK;
  });
}

HRESULT __stdcall SiteQueryProductInfo(DWORD session, DWORD* requestId, ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    if (!requestId) return E_INVALIDARG;
    site->CheckSession(session);
    site->StartJob(std::make_shared<ProductQueryJob>(site, session, context), requestId);
    return S_OK;
  });
}

HRESULT __stdcall SiteQueryProgramStatus(const char* source, const char* affiliate, DWORD valueLow,
                                         DWORD valueHigh, DWORD* requestId, ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    if (IsEmpty(source) || IsEmpty(affiliate) || (valueLow == 0 && valueHigh == 0) || !requestId) return E_INVALIDARG;
    // This query has no session to check. It waits for any hang-up to finish, then needs the line
    // online and returns E_FAIL when it is not, rather than dialling.
    site->Connection().WaitForHangUp();
    if (!site->Connection().IsConnected()) return E_FAIL;
    site->StartJob(std::make_shared<ProgramStatusJob>(site, context, source, affiliate), requestId);
    return S_OK;
  });
}

HRESULT __stdcall CommDownloadFile(const char* url, const char* localPath, DWORD* requestId, ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    if (IsEmpty(url) || IsEmpty(localPath) || !requestId) return E_INVALIDARG;
    // Only http, https and file URLs pass; a URL that CrackUrl cannot split gives E_INVALIDARG.
    const std::optional<CrackedUrl> cracked = CrackUrl(url);
    if (!cracked || (cracked->scheme != INTERNET_SCHEME_HTTP && cracked->scheme != INTERNET_SCHEME_HTTPS &&
                     cracked->scheme != INTERNET_SCHEME_FILE)) {
      return E_INVALIDARG;
    }
    site->StartJob(std::make_shared<DownloadJob>(site, context, url, localPath), requestId);
    return S_OK;
  });
}

HRESULT __stdcall TransQueryPendingTransactionInfoSize(DWORD transId, DWORD* size) {
  return Guarded([&] {
    const auto trans = App().TransManager();
    // A transaction id of 0 is never accepted here or in the exports below.
    if (transId == 0 || !size) return E_INVALIDARG;
    return trans->QueryInfoSize(transId, size);
  });
}

HRESULT __stdcall TransQueryPendingTransactionInfo(DWORD transId, void* buffer) {
  return Guarded([&] {
    const auto trans = App().TransManager();
    if (transId == 0 || !buffer) return E_INVALIDARG;
    return trans->QueryInfo(transId, buffer);
  });
}

HRESULT __stdcall SitePerformOperations(DWORD session, const ZVCOPERATION* operations, WORD count, DWORD* transId,
                                        ULONG_PTR context) {
  return Guarded([&] {
    const auto site = App().SiteManager();
    const auto trans = App().TransManager();
    // The session is checked through its user id and gives E_INVALIDARG by return, the same result
    // CheckSession would raise.
    if (site->GetUserId(session).empty() || !operations || count == 0 || !transId) return E_INVALIDARG;
    return trans->PerformOperations(site, session, operations, count, context, transId);
  });
}

HRESULT __stdcall TransGetPendingTransaction(DWORD* transId) {
  return Guarded([&] {
    const auto trans = App().TransManager();
    if (!transId) return E_INVALIDARG;
    // Only the one current transaction is visible; S_FALSE when there is none.
    const auto current = trans->Current();
    if (!current) return S_FALSE;
    *transId = current->Id();
    return S_OK;
  });
}

HRESULT __stdcall TransResumePendingTransaction(DWORD transId) {
  return Guarded([&] {
    const auto trans = App().TransManager();
    if (transId == 0) return E_INVALIDARG;
    const auto current = trans->Current();
    // Only the current transaction can be resumed, and only by its own id; any other id gives
    // E_FAIL. Cancel below follows the same rule.
    if (!current || current->Id() != transId) return E_FAIL;
    return current->Resume();
  });
}

HRESULT __stdcall TransCancelPendingTransaction(DWORD transId) {
  return Guarded([&] {
    const auto trans = App().TransManager();
    if (transId == 0) return E_INVALIDARG;
    const auto current = trans->Current();
    if (!current || current->Id() != transId) return E_FAIL;
    current->Cancel();
    return S_OK;
  });
}

HRESULT __stdcall CommGetConnectionMetrics(DWORD) { return Reserved(); }
HRESULT __stdcall TransSuspendTransaction(DWORD) { return Reserved(); }
HRESULT __stdcall CommUpdateFile(DWORD, DWORD, DWORD, DWORD) { return Reserved(); }
HRESULT __stdcall CommUploadFile(DWORD, DWORD, DWORD, DWORD) { return Reserved(); }
HRESULT __stdcall SiteQueryAdMessage(DWORD, DWORD, DWORD, DWORD) { return Reserved(); }

// Takes its four arguments and does nothing.
void __stdcall PendingTransactionCheck(DWORD, DWORD, DWORD, DWORD) {}

// The COM registration entries of a COM module whose class list is empty.
STDAPI DllCanUnloadNow() { return S_OK; }

// Clears the out pointer when one is given, then reports that no class is available.
STDAPI DllGetClassObject(REFCLSID, REFIID, void** object) {
  if (object) *object = nullptr;
  return CLASS_E_CLASSNOTAVAILABLE;
}

// There is nothing to write to the registry, so registering and unregistering both succeed.
STDAPI DllRegisterServer() { return S_OK; }
STDAPI DllUnregisterServer() { return S_OK; }

}  // extern "C"
