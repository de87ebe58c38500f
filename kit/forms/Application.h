// The application object: title, main form, the message loop with its idle hook, pending-message
// processing, termination, hint timing, and the report of exceptions stopped by the firewalls.
#pragma once

#include "kit/forms/Component.h"

#include <windows.h>

#include <functional>
#include <string>

namespace kit::forms {

class Form;

class Application : public Component {
 public:
  static Application& Instance();

  const std::string& Title() const noexcept { return title_; }
  void SetTitle(std::string title) { title_ = std::move(title); }

  // The form whose closing ends the application; CreateForm makes its first form the main form.
  Form* MainForm() const noexcept { return mainForm_; }
  void SetMainForm(Form* form) noexcept { mainForm_ = form; }
  template <typename T, typename... Args>
  T& CreateForm(Args&&... args) {
    T& form = Create<T>(std::forward<Args>(args)...);
    if (!mainForm_) mainForm_ = &form;
    return form;
  }

  // Shows the main form and handles messages until Terminate.
  void Run();
  // Handles one message; when the queue is empty, runs the idle hook and then waits for a message.
  void HandleMessage();
  // Handles every message that is waiting, then returns (no idle hook, no wait).
  void ProcessMessages();
  void Terminate();
  bool Terminated() const noexcept { return terminated_; }

  // Milliseconds before a hint shows, and how long it stays.
  int HintPause() const noexcept { return hintPause_; }
  int HintHidePause() const noexcept { return hintHidePause_; }
  void SetHintPause(int ms);
  void SetHintHidePause(int ms);

  // A system message box owned by the active form; the caption defaults to the title.
  int MessageBox(const std::string& text, const std::string& caption, UINT flags);

  // Runs whenever the message queue has become empty. done starts true; a handler that sets it false
  // is called again at once instead of waiting for the next message.
  std::function<void(bool& done)> OnIdle;
  // The main form came back from being minimised.
  std::function<void()> OnRestore;
  // An exception stopped at a window procedure, timer or message-loop firewall: where and what.
  std::function<void(const std::string& text)> OnException;

  // Inside a catch block: reports the exception being handled through OnException. Never throws.
  void ReportException(const char* where) noexcept;

 private:
  Application();
  bool ProcessMessage();
  void Idle();

  std::string title_;
  Form* mainForm_ = nullptr;
  bool terminated_ = false;
  int hintPause_ = 500;
  int hintHidePause_ = 2500;
};

inline Application& App() { return Application::Instance(); }

// Runs f behind the exception firewall: an exception is reported as having happened at where.
template <typename F>
void Guarded(const char* where, F&& f) noexcept {
  try {
    f();
  } catch (...) {
    App().ReportException(where);
  }
}

}  // namespace kit::forms
