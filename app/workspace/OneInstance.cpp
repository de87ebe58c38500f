// One running copy per session: the guard, the hand-over and the receiver.
#include "app/workspace/OneInstance.h"

#include "kit/forms/Application.h"
#include "kit/forms/Form.h"
#include "kit/text/Utf.h"

#include <algorithm>

namespace kestrune {
namespace {

// The receiver window's class; FindWindowW in HandOverToRunningCopy finds the window by this class
// together with the per-name title from ReceiverTitle.
constexpr wchar_t kReceiverClass[] = L"KestruneOneInstance";
// Proc posts this to itself so that OnInstanceStarted runs only after the sender's WM_COPYDATA has
// returned.
constexpr UINT kDeliverMessage = WM_APP + 1;
// The largest hand-over UnpackHandOver accepts. A UTF-16 unit never needs more than three UTF-8
// bytes, and each text adds one zero byte, so the limit is 10 x (300 x 3 + 1) = 9010 bytes.
constexpr std::size_t kMaxPacked = kHandOverMaxArguments * (kHandOverMaxChars * 3 + 1);

std::string CutToLimit(std::string_view text) {
  // A zero inside an argument would split it into two texts on the receiving side, so the text
  // ends at the first zero.
  text = text.substr(0, text.find('\0'));
  std::wstring wide = kit::Widen(text);
  // The limit counts UTF-16 units after widening, not bytes, so a 300-unit text that takes 600
  // UTF-8 bytes is kept whole.
  if (wide.size() <= kHandOverMaxChars) return std::string(text);
  wide.resize(kHandOverMaxChars);
  // Cutting between the two halves of a surrogate pair would leave half a character, so the lone
  // high half is dropped and 299 units remain.
  if (IS_HIGH_SURROGATE(wide.back())) wide.pop_back();
  return kit::Narrow(wide);
}

std::wstring ReceiverTitle(const std::string& name) { return kit::Widen(name + " hand-over"); }

}  // namespace

std::vector<std::uint8_t> PackHandOver(const std::vector<std::string>& arguments) {
  std::vector<std::uint8_t> packed;
  // Arguments past the tenth are dropped; an empty list packs to no bytes at all.
  const std::size_t count = std::min(arguments.size(), kHandOverMaxArguments);
  for (std::size_t i = 0; i < count; ++i) {
    const std::string text = CutToLimit(arguments[i]);
    packed.insert(packed.end(), text.begin(), text.end());
    packed.push_back(0);
  }
  return packed;
}

std::optional<std::vector<std::string>> UnpackHandOver(const void* data, std::size_t size) {
  std::vector<std::string> texts;
  // No bytes is a valid hand-over of no arguments, and it is accepted even with null data, before
  // the null check.
  if (size == 0) return texts;
  if (!data || size > kMaxPacked) return std::nullopt;
  const std::string_view bytes(static_cast<const char*>(data), size);
  // With a final zero every find below succeeds, so end is never npos and the loop stops at the
  // last zero; two zeros in a row give an empty argument.
  if (bytes.back() != '\0') return std::nullopt;
  std::size_t start = 0;
  while (start < bytes.size()) {
    const std::size_t end = bytes.find('\0', start);
    const std::string_view text = bytes.substr(start, end - start);
    // The count is tested before adding, so an 11th text rejects the whole hand-over instead of
    // being dropped.
    if (texts.size() == kHandOverMaxArguments || !kit::IsValidUtf8(text) ||
        kit::Widen(text).size() > kHandOverMaxChars)
      return std::nullopt;
    texts.emplace_back(text);
    start = end + 1;
  }
  return texts;
}

OneInstanceGuard::OneInstanceGuard(const std::string& name) {
  // "Local\\" puts the mutex in the session's namespace. When another copy made the mutex first,
  // CreateMutexW still returns a handle and sets ERROR_ALREADY_EXISTS, so GetLastError must be
  // read at once.
  mutex_.reset(CreateMutexW(nullptr, FALSE, kit::Widen("Local\\" + name + ".OneInstance").c_str()));
  const DWORD error = GetLastError();
  // A mark that cannot be made at all leaves the start unguarded rather than refused.
  first_ = !mutex_ || error != ERROR_ALREADY_EXISTS;
}

bool HandOverToRunningCopy(const std::string& name, const std::vector<std::string>& arguments, DWORD waitMs) {
  const std::vector<std::uint8_t> packed = PackHandOver(arguments);
  const std::wstring title = ReceiverTitle(name);
  // The deadline is fixed once, and polling runs every 100 ms until a receiver appears or the
  // deadline passes; a waitMs of 0 still makes one search.
  const ULONGLONG deadline = GetTickCount64() + waitMs;
  for (;;) {
    if (HWND receiver = FindWindowW(kReceiverClass, title.c_str())) {
      DWORD process = 0;
      GetWindowThreadProcessId(receiver, &process);
      // Lets the receiver's process take the foreground, which Deliver's SetForegroundWindow
      // needs.
      AllowSetForegroundWindow(process);
      // COPYDATASTRUCT takes a non-const pointer. The system copies the bytes to the receiver only
      // for the length of the call, so packed must outlive SendMessageTimeoutW.
      COPYDATASTRUCT data{kHandOverTag, static_cast<DWORD>(packed.size()),
                          packed.empty() ? nullptr : const_cast<std::uint8_t*>(packed.data())};
      DWORD_PTR answer = 0;
      // Only the first receiver found is tried. Success needs a reply within 10 seconds, and that
      // reply must be TRUE, which Proc gives only for an accepted hand-over.
      return SendMessageTimeoutW(receiver, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_ABORTIFHUNG, 10000,
                                 &answer) != 0 &&
             answer == TRUE;
    }
    if (GetTickCount64() >= deadline) return false;
    Sleep(100);
  }
}

TOneInstance::TOneInstance(kit::forms::Component* owner, const std::string& name) : Component(owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW wc{};
  // The class is registered once per module, so a second TOneInstance in the same process reuses
  // it.
  if (!GetClassInfoW(instance, kReceiverClass, &wc)) {
    wc.lpfnWndProc = Proc;
    wc.hInstance = instance;
    wc.lpszClassName = kReceiverClass;
    RegisterClassW(&wc);
  }
  // A zero-size popup that is never shown, with no taskbar button because it is a tool window. It
  // is top-level rather than message-only so that FindWindowW can find it, and this passes to Proc
  // as the creation parameter.
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kReceiverClass, ReceiverTitle(name).c_str(), WS_POPUP, 0, 0, 0, 0,
                            nullptr, nullptr, instance, this);
}

TOneInstance::~TOneInstance() {
  // window_ is already null once the window is gone, because Proc clears it at WM_NCDESTROY.
  if (window_) DestroyWindow(window_);
}

LRESULT CALLBACK TOneInstance::Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // The creation parameter first arrives at WM_NCCREATE; earlier messages find no self and go to
  // DefWindowProcW.
  if (msg == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lp);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<TOneInstance*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // Clearing the pointer keeps any later message from reaching a destroyed object, and it tells
  // the destructor not to destroy the window twice.
  if (msg == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    if (self) self->window_ = nullptr;
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
  if (!self) return DefWindowProcW(hwnd, msg, wp, lp);
  LRESULT result = 0;
  bool handled = false;
  kit::forms::Guarded("TOneInstance", [&] {
    if (msg == WM_COPYDATA) {
      handled = true;
      const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lp);
      // A WM_COPYDATA with another tag or bad contents still counts as handled and answers 0,
      // which the sender takes as a refusal.
      if (!data || data->dwData != kHandOverTag) return;
      std::optional<std::vector<std::string>> texts = UnpackHandOver(data->lpData, data->cbData);
      if (!texts) return;
      // lpData is valid only while the message is handled, so the unpacked strings are kept and
      // delivery is posted for later.
      self->pending_.push_back(std::move(*texts));
      PostMessageW(hwnd, kDeliverMessage, 0, 0);
      result = TRUE;
    } else if (msg == kDeliverMessage) {
      handled = true;
      self->Deliver();
    }
  });
  return handled ? result : DefWindowProcW(hwnd, msg, wp, lp);
}

void TOneInstance::Deliver() {
  if (kit::forms::Form* main = kit::forms::App().MainForm(); main && main->Handle()) {
    // A minimised main form is restored first so that bringing it to the front shows it.
    if (IsIconic(main->Handle())) ShowWindow(main->Handle(), SW_RESTORE);
    SetForegroundWindow(main->Handle());
  }
  // Moving the list out first sends any hand-over that arrives while a handler runs to a fresh
  // pending_, which gets its own delivery. One delivery may drain several hand-overs, and the
  // deliveries posted after it then find nothing.
  std::vector<std::vector<std::string>> pending = std::move(pending_);
  pending_.clear();
  for (const auto& parameters : pending)
    if (OnInstanceStarted) OnInstanceStarted(parameters);
}

}  // namespace kestrune
