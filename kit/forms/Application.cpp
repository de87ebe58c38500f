// The application object and its message loop.
#include "kit/forms/Application.h"

#include "kit/forms/Control.h"
#include "kit/forms/Form.h"
#include "kit/text/Utf.h"

#include <exception>

namespace kit::forms {

namespace {

// Called for each top-level window of the thread. Windows that are not forms of this library are
// skipped, and returning TRUE keeps the enumeration going.
BOOL CALLBACK ApplyHintTimes(HWND h, LPARAM) {
  if (auto* form = dynamic_cast<Form*>(Control::FromHandle(h))) form->ApplyHintTimes();
  return TRUE;
}

}  // namespace

Application::Application() : Component(nullptr) {}

Application& Application::Instance() {
  static Application app;
  return app;
}

// Shows the main form only when one is set and termination has not already been seen.
void Application::Run() {
  if (mainForm_ && !terminated_) mainForm_->Show();
  while (!terminated_) HandleMessage();
}

// Returns false only when the queue is empty. WM_QUIT sets terminated_ without being dispatched,
// and messages taken by PreTranslateKey skip translation and dispatch.
bool Application::ProcessMessage() {
  MSG msg;
  if (!PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    terminated_ = true;
    return true;
  }
  if (!Control::PreTranslateKey(msg)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void Application::HandleMessage() {
  if (!ProcessMessage()) Idle();
}

// Without a hook, done stays true. A handler that clears done skips WaitMessage, so the next
// HandleMessage runs it again at once if no message arrived.
void Application::Idle() {
  bool done = true;
  if (OnIdle) Guarded("idle", [&] { OnIdle(done); });
  if (done && !terminated_) WaitMessage();
}

void Application::ProcessMessages() {
  while (ProcessMessage()) {
  }
}

// terminated_ becomes true only when the loop later takes the posted WM_QUIT, so Terminated()
// stays false until then.
void Application::Terminate() { PostQuitMessage(0); }

// Applies the new timing to every form already open on this thread.
void Application::SetHintPause(int ms) {
  hintPause_ = ms;
  EnumThreadWindows(GetCurrentThreadId(), kit::forms::ApplyHintTimes, 0);
}

void Application::SetHintHidePause(int ms) {
  hintHidePause_ = ms;
  // Re-applying the pause walks the forms again so they also take the new hide pause.
  SetHintPause(hintPause_);
}

int Application::MessageBox(const std::string& text, const std::string& caption, UINT flags) {
  // Falls back to the main form when no window is active; with neither, the box has no owner.
  HWND owner = GetActiveWindow();
  if (!owner && mainForm_) owner = mainForm_->Handle();
  return ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption.empty() ? title_ : caption).c_str(), flags);
}

// Must run inside a catch block: the bare throw rethrows the exception being handled so that its
// message can be read. Any failure while building or sending the report is swallowed, keeping the
// noexcept promise.
void Application::ReportException(const char* where) noexcept {
  try {
    std::string text = std::string(where) + ": ";
    try {
      throw;
    } catch (const std::exception& e) {
      text += e.what();
    } catch (...) {
      text += "unknown exception";
    }
    if (OnException)
      OnException(text);
    else
      OutputDebugStringW(Widen(text + "\n").c_str());
  } catch (...) {
    // The report itself failed; nothing may leave the firewall.
  }
}

}  // namespace kit::forms
