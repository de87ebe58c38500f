// Edits, memos and spin edits.
#include "kit/forms/Edits.h"

#include "kit/text/Utf.h"

#include <commctrl.h>

#include <algorithm>
#include <charconv>
#include <climits>

namespace kit::forms {

namespace {

// EN_CHANGE reaches the parent as WM_COMMAND with the notification code in the high word of wp;
// the base Control hands it back to the edit's Notification, which uses this test.
bool IsChange(UINT msg, WPARAM wp) { return msg == WM_COMMAND && HIWORD(wp) == EN_CHANGE; }

}  // namespace

Edit::Edit(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.className = L"EDIT";
  p.style |= WS_TABSTOP | ES_AUTOHSCROLL;
  p.exStyle = WS_EX_CLIENTEDGE;
  p.bounds = {0, 0, 121, 21};
  CreateWnd(p);
}

// The limit counts characters; for a single-line EDIT, 0 lifts the limit to the system maximum.
void Edit::SetMaxLength(int chars) { SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(chars), 0); }

// The redraw makes text already typed show with the new character at once, not only as new keys
// arrive.
void Edit::SetPasswordChar(wchar_t c) {
  SendMessageW(Handle(), EM_SETPASSWORDCHAR, c, 0);
  Invalidate();
}

void Edit::SetReadOnly(bool on) { SendMessageW(Handle(), EM_SETREADONLY, on, 0); }

// Start 0 and end -1 select the whole text.
void Edit::SelectAll() { SendMessageW(Handle(), EM_SETSEL, 0, -1); }

// OnChange comes only from the control's EN_CHANGE, so Edit::SetText, which skips equal text,
// gives one event per real change. The change notification is consumed here and never reaches the
// base handling.
bool Edit::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (IsChange(msg, wp)) {
    if (OnChange) OnChange();
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

Memo::Memo(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.className = L"EDIT";
  p.style |= WS_TABSTOP | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;
  p.exStyle = WS_EX_CLIENTEDGE;
  p.bounds = {0, 0, 185, 89};
  CreateWnd(p);
}

// settingText_ mutes the EN_CHANGE that SetCaption may cause, so the caller gets exactly one
// OnChange, and none when the text is already equal.
void Memo::SetText(const std::string& text) {
  if (text == Text()) return;
  settingText_ = true;  // one OnChange below, whatever the control itself reports
  SetCaption(text);
  settingText_ = false;
  if (OnChange) OnChange();
}

// Splits at '\n' and drops one trailing '\r' from each piece. "a\r\n\r\nb" gives ["a", "", "b"]. A
// final line break adds no empty line, because the loop stops once start reaches the end: "a\r\n"
// gives ["a"]. Empty text gives no lines.
std::vector<std::string> Memo::Lines() const {
  std::vector<std::string> lines;
  const std::string text = Text();
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    start = end + 1;
  }
  return lines;
}

// Joins with "\r\n", the break a multiline EDIT shows as a new line. {"a", ""} becomes "a\r\n",
// which Lines reads back as ["a"]. SetText decides whether OnChange runs.
void Memo::SetLines(const std::vector<std::string>& lines) {
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (i) text += "\r\n";
    text += lines[i];
  }
  SetText(text);
}

void Memo::SetMaxLength(int chars) { SendMessageW(Handle(), EM_SETLIMITTEXT, static_cast<WPARAM>(chars), 0); }

void Memo::SetReadOnly(bool on) { SendMessageW(Handle(), EM_SETREADONLY, on, 0); }

void Memo::SetVerticalScrollBar(bool on) {
  LONG style = GetWindowLongW(Handle(), GWL_STYLE);
  // Scroll-bar style bits only take effect once the frame is recalculated, hence SWP_FRAMECHANGED
  // with no move, size or z-order change.
  SetWindowLongW(Handle(), GWL_STYLE, on ? (style | WS_VSCROLL) : (style & ~WS_VSCROLL));
  SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Escape is never taken, so it always reaches the form as a dialog key.
bool Memo::WantsKey(WORD key) const {
  if (key == VK_RETURN) return wantReturns_;
  if (key == VK_TAB) return wantTabs_;
  return false;
}

bool Memo::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (IsChange(msg, wp)) {
    if (!settingText_ && OnChange) OnChange();
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

// An own-class container that holds a raw EDIT and an up-down control, neither of them a kit
// control. WS_EX_CONTROLPARENT lets tab navigation reach the inner edit. The children can only be
// made after CreateWnd, because they need its handle as their parent.
SpinEdit::SpinEdit(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.style |= WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {0, 0, 121, 22};
  CreateWnd(p);
  edit_ = CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"0", WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL, 0, 0,
                          0, 0, Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  arrows_ = CreateWindowExW(0, UPDOWN_CLASSW, nullptr,
                            WS_CHILD | WS_VISIBLE | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0, 0, 0, 0,
                            Handle(), nullptr, GetModuleHandleW(nullptr), nullptr);
  // With the edit as buddy, the arrows write the number into it. UDS_SETBUDDYINT makes them write
  // the value, and UDS_NOTHOUSANDS keeps out separators that Value could not parse.
  SendMessageW(arrows_, UDM_SETBUDDY, reinterpret_cast<WPARAM>(edit_), 0);
  // The inner edit is not a kit control, so it gets the font directly.
  SendMessageW(edit_, WM_SETFONT, reinterpret_cast<WPARAM>(GetFont().Handle()), FALSE);
  // Range 0..0 means no limit, so the arrows start out covering the whole int range.
  SetRange(0, 0);
  const Bounds b = BoundsRect();
  // The arrows take a 17-pixel strip on the right. At the default 121x22, the edit is 104 wide and
  // the arrows start at x = 104.
  SetWindowPos(edit_, nullptr, 0, 0, b.width - 17, b.height, SWP_NOZORDER);
  SetWindowPos(arrows_, nullptr, b.width - 17, 0, 17, b.height, SWP_NOZORDER);
}

// With range 1..10, Clamp(15) gives 10. With range 0..0, 15 stays 15.
int SpinEdit::Clamp(int v) const { return max_ != min_ ? std::clamp(v, min_, max_) : v; }

// Reads up to 31 characters and skips leading spaces; the rest must be a whole int. "  42" gives
// 42, while "42 ", "" and a number too big for int all give min_. A value that parses is clamped
// to the range.
int SpinEdit::Value() const {
  wchar_t buffer[32] = {};
  GetWindowTextW(edit_, buffer, 32);
  const std::string text = Narrow(buffer);
  int v = 0;
  const char* begin = text.data();
  const char* end = text.data() + text.size();
  while (begin < end && *begin == ' ') ++begin;
  const auto [ptr, ec] = std::from_chars(begin, end, v);
  if (ec != std::errc() || ptr != end || begin == end) return min_;
  return Clamp(v);
}

void SpinEdit::SetValue(int value) {
  const std::wstring text = std::to_wstring(Clamp(value));
  wchar_t buffer[32] = {};
  GetWindowTextW(edit_, buffer, 32);
  // The text is written only when it differs, so EN_CHANGE, and with it OnChange, fires only on a
  // real change.
  if (text != buffer) SetWindowTextW(edit_, text.c_str());
}

// The text already shown is not re-clamped here; Value clamps when it reads.
void SpinEdit::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = maxValue;
  // Equal bounds mean no limit: the arrows then cover the whole range of an int.
  if (min_ == max_)
    SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(INT_MIN), INT_MAX);
  else
    SendMessageW(arrows_, UDM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

// The limit goes to the inner edit, where the typing happens.
void SpinEdit::SetMaxLength(int chars) { SendMessageW(edit_, EM_SETLIMITTEXT, static_cast<WPARAM>(chars), 0); }

LRESULT SpinEdit::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_COMMAND:
      // The inner edit's parent is this window, so its EN_CHANGE arrives here directly rather than
      // through Notification.
      if (reinterpret_cast<HWND>(lp) == edit_ && HIWORD(wp) == EN_CHANGE) {
        if (OnChange) OnChange();
        return 0;
      }
      break;
    case WM_SIZE:
      // WM_SIZE can arrive during CreateWnd, before the children exist. max(0, …) keeps the edit
      // width from going negative when the control is narrower than 17 pixels.
      if (edit_) {
        const int w = LOWORD(lp), h = HIWORD(lp);
        SetWindowPos(edit_, nullptr, 0, 0, std::max(0, w - 17), h, SWP_NOZORDER);
        SetWindowPos(arrows_, nullptr, std::max(0, w - 17), 0, 17, h, SWP_NOZORDER);
      }
      break;
    // Focus given to the container is passed on to the edit, so keys reach the text.
    case WM_SETFOCUS:
      ::SetFocus(edit_);
      return 0;
    // The enabled state is copied to both children, so they match the container.
    case WM_ENABLE:
      EnableWindow(edit_, static_cast<BOOL>(wp));
      EnableWindow(arrows_, static_cast<BOOL>(wp));
      break;
    case WM_SETFONT:
      if (edit_) SendMessageW(edit_, WM_SETFONT, wp, lp);
      break;
    default:
      break;
  }
  // Every message not returned above still goes through the base handling.
  return Control::WndProc(msg, wp, lp);
}

}  // namespace kit::forms
