// One running copy of the photo program per user session: a named mutex tells a second start that a copy
// runs, and the second start hands its arguments to that copy's hidden receiver window with WM_COPYDATA,
// then ends. The running copy gets them as a list of texts on its own message loop.
#pragma once

#include "kit/forms/Component.h"
#include "kit/win/UniqueHandle.h"

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kestrune {

inline constexpr std::size_t kHandOverMaxArguments = 10;
inline constexpr std::size_t kHandOverMaxChars = 300;  // per argument, in UTF-16 units
// The dwData of a hand-over's WM_COPYDATA, which tells it from any other sender's.
inline constexpr ULONG_PTR kHandOverTag = 0x4B524831;

// The texts a second start hands over: at most 10 arguments, each cut to 300 characters, as UTF-8 texts
// each followed by a zero byte.
std::vector<std::uint8_t> PackHandOver(const std::vector<std::string>& arguments);
// The texts of a hand-over; nullopt for anything PackHandOver cannot have made (too many or too long
// texts, a missing final zero, text that is not UTF-8).
std::optional<std::vector<std::string>> UnpackHandOver(const void* data, std::size_t size);

// The session-wide mark of a running copy, held for the process's life.
class OneInstanceGuard {
 public:
  explicit OneInstanceGuard(const std::string& name);
  // False when another copy held the mark first.
  bool First() const noexcept { return first_; }

 private:
  kit::UniqueKernelHandle mutex_;
  bool first_ = true;
};

// Hands the arguments to the running copy's receiver, waiting up to waitMs for it to appear (the running
// copy may still be starting). Lets that copy come to the front. False when no receiver took them.
bool HandOverToRunningCopy(const std::string& name, const std::vector<std::string>& arguments, DWORD waitMs);

// The running copy's receiver (the main window's `OneInstance1`). Each hand-over brings the application's
// main form to the front and then runs OnInstanceStarted from the message loop, never inside the
// second start's send.
class TOneInstance : public kit::forms::Component {
 public:
  TOneInstance(kit::forms::Component* owner, const std::string& name);
  ~TOneInstance() override;

  HWND Receiver() const noexcept { return window_; }
  std::function<void(const std::vector<std::string>& parameters)> OnInstanceStarted;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
  void Deliver();

  HWND window_ = nullptr;
  std::vector<std::vector<std::string>> pending_;
};

}  // namespace kestrune
