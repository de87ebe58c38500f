// Timers on message-only windows.
#include "kit/forms/Timer.h"

#include "kit/forms/Application.h"
#include "kit/win/Win32Error.h"

namespace kit::forms {

namespace {
const wchar_t kTimerClass[] = L"KestruneTimer";
constexpr UINT_PTR kTimerId = 1;
}  // namespace

LRESULT CALLBACK Timer::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_NCCREATE) {
    // WM_NCCREATE is the first message that carries lpCreateParams, which is the Timer passed as
    // the last argument of CreateWindowExW; storing it here lets every later WM_TIMER find the
    // object.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
  } else if (msg == WM_NCDESTROY) {
    // Clearing the pointer means no message that arrives during the window's destruction can reach
    // the Timer.
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
  } else if (msg == WM_TIMER && wp == kTimerId) {
    if (auto* self = reinterpret_cast<Timer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA)); self && self->OnTimer)
      Guarded("timer", [&] { self->OnTimer(); });
    return 0;
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

Timer::Timer(Component* owner) : Component(owner) {
  // The function-local static registers the class once per process. If registration fails, atom
  // stays 0, and this constructor and every later one throw.
  static const ATOM atom = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = kTimerClass;
    return RegisterClassExW(&wc);
  }();
  if (!atom) ThrowLastError("RegisterClassEx", "KestruneTimer");
  // HWND_MESSAGE makes a message-only window: it gets WM_TIMER but is never shown.
  window_ = CreateWindowExW(0, kTimerClass, nullptr, 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            GetModuleHandleW(nullptr), this);
  if (!window_) ThrowLastError("CreateWindowEx", "KestruneTimer");
  Update();
}

Timer::~Timer() { DestroyWindow(window_); }

void Timer::SetEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  Update();
}

void Timer::SetInterval(UINT ms) {
  interval_ = ms;
  Update();
}

void Timer::Update() {
  // Killing first restarts the count on every call, so SetInterval on a running timer waits a full
  // new interval. When the timer is disabled or the interval is 0, it stays stopped.
  KillTimer(window_, kTimerId);
  if (enabled_ && interval_ > 0) SetTimer(window_, kTimerId, interval_, nullptr);
}

}  // namespace kit::forms
