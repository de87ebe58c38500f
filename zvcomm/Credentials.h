// The questions to the host for credentials when a server (401) or proxy (407) asks for them, shared
// by the exchanges and the downloads.
#pragma once

#include <windows.h>
#include <wininet.h>

class CredentialPrompt {
 public:
  CredentialPrompt();
  ~CredentialPrompt();
  CredentialPrompt(const CredentialPrompt&) = delete;
  CredentialPrompt& operator=(const CredentialPrompt&) = delete;

  bool Asked() const { return asked_; }

  // After status 401 or 407: asks the host (event ZVCE_QUERYUSERCREDENTIALS) and sets its answer as
  // the request's credentials. Raises S_FALSE when the host declines, its negative answer, or
  // ZVC_E_CREDENTIALSREFUSED when it answers with an empty user name and password. The buffers keep
  // the previous answer for the next question.
  void Ask(DWORD status, HINTERNET request);

 private:
  char user_[256];
  char password_[256];
  bool asked_ = false;
};
