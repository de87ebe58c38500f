// Asking the host for server or proxy credentials.
#include "zvcomm/Credentials.h"

#include "zvcomm/CommApp.h"
#include "zvcomm/CommError.h"
#include "zvcomm/InternetApi.h"

#include "kit/text/Utf.h"

CredentialPrompt::CredentialPrompt() {
  SecureZeroMemory(user_, sizeof user_);
  SecureZeroMemory(password_, sizeof password_);
}

CredentialPrompt::~CredentialPrompt() { SecureZeroMemory(password_, sizeof password_); }

void CredentialPrompt::Ask(DWORD status, HINTERNET request) {
  // Only 401 counts as the server asking; any other status, 407 here, is treated as the proxy.
  const bool server = status == HTTP_STATUS_DENIED;
  ZVCCREDENTIALS record{};
  record.dwServerType = server ? 1 : 0;
  record.lpszUserName = user_;
  record.lpszPassword = password_;
  // The second data word is zero the first time and ZVC_E_CREDENTIALSREFUSED on later questions.
  // The buffers still hold the previous answer for the host to edit, and a negative answer is
  // raised by Notify.
  const HRESULT answer = CCommApp::Instance().Notify(0, ZVCE_QUERYUSERCREDENTIALS, reinterpret_cast<ULONG_PTR>(&record),
                                                     asked_ ? HrData(ZVC_E_CREDENTIALSREFUSED) : 0,
                                                     kHostContext);
  asked_ = true;
  // S_FALSE from the host means it declined, and raising it ends the exchange with S_FALSE.
  if (answer == S_FALSE) ThrowHr(S_FALSE);
  // Forces a terminator in case the host filled all 256 bytes.
  user_[sizeof user_ - 1] = '\0';
  password_[sizeof password_ - 1] = '\0';
  if (!user_[0] && !password_[0]) ThrowHr(ZVC_E_CREDENTIALSREFUSED);
  std::wstring user = kit::Widen(user_);
  std::wstring password = kit::Widen(password_);
  const DWORD userOption = server ? INTERNET_OPTION_USERNAME : INTERNET_OPTION_PROXY_USERNAME;
  const DWORD passwordOption = server ? INTERNET_OPTION_PASSWORD : INTERNET_OPTION_PROXY_PASSWORD;
  // The sizes count the terminating wide character. The last error is read right after the calls
  // and before the wipe, so a failure is reported with the error from the platform.
  const bool set = InternetSetOptionW(request, userOption, user.data(), static_cast<DWORD>(user.size() + 1)) &&
                   InternetSetOptionW(request, passwordOption, password.data(), static_cast<DWORD>(password.size() + 1));
  const DWORD error = GetLastError();
  // Only the wide copy is wiped here; the narrow password stays for the next question and is wiped
  // by the destructor.
  SecureZeroMemory(password.data(), password.size() * sizeof(wchar_t));
  if (!set) ThrowInternetError(error);
}
