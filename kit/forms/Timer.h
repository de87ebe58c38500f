// A timer component: OnTimer every Interval milliseconds while enabled (enabled by default, as the
// forms expect of a timer nobody switched off). Each timer has a message-only window of its own, so a
// freed timer's pending ticks die with that window.
#pragma once

#include "kit/forms/Component.h"

#include <windows.h>

#include <functional>

namespace kit::forms {

class Timer : public Component {
 public:
  explicit Timer(Component* owner);
  ~Timer() override;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool on);
  UINT Interval() const noexcept { return interval_; }
  // Setting the interval restarts the count.
  void SetInterval(UINT ms);

  std::function<void()> OnTimer;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Update();

  HWND window_ = nullptr;
  bool enabled_ = true;
  UINT interval_ = 1000;
};

}  // namespace kit::forms
