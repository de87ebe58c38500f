// Track bars and scroll bars.
#include "kit/forms/TrackBar.h"

#include <commctrl.h>

#include <algorithm>

namespace kit::forms {

TrackBar::TrackBar(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.className = TRACKBAR_CLASSW;
  p.style |= WS_TABSTOP | TBS_AUTOTICKS | TBS_HORZ;
  p.bounds = {0, 0, 150, 45};
  CreateWnd(p);
  // Sends the range to the control and records last_, so the first user move is compared against
  // the real starting position.
  SetRange(0, 10);
}

void TrackBar::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  // A reversed range collapses to one value: SetRange(10, 5) gives min 10 and max 10. That keeps
  // std::clamp in SetPosition from ever seeing a minimum above its maximum.
  max_ = std::max(minValue, maxValue);
  SendMessageW(Handle(), TBM_SETRANGEMIN, FALSE, min_);
  // Only this second message asks for a redraw (TRUE), so the control repaints once for both ends
  // of the range.
  SendMessageW(Handle(), TBM_SETRANGEMAX, TRUE, max_);
  // The control may have moved the thumb to fit the new range; recording that position keeps the
  // next scroll message from reporting a change the user did not make.
  last_ = Position();
}

int TrackBar::Position() const { return static_cast<int>(SendMessageW(Handle(), TBM_GETPOS, 0, 0)); }

void TrackBar::SetPosition(int position) {
  SendMessageW(Handle(), TBM_SETPOS, TRUE, std::clamp(position, min_, max_));
  // last_ is read back from the control rather than taken from the argument, so a move made in
  // code never looks like a user change later.
  last_ = Position();
}

void TrackBar::SetFrequency(int ticks) { SendMessageW(Handle(), TBM_SETTICFREQ, static_cast<WPARAM>(ticks), 0); }

bool TrackBar::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg == WM_HSCROLL || msg == WM_VSCROLL) {
    const int now = Position();
    // A drag sends many scroll messages, and some carry no new position. Comparing with last_
    // turns them into one OnChange for each distinct position.
    if (now != last_) {
      last_ = now;
      if (OnChange) OnChange();
    }
    result = 0;
    return true;
  }
  return Control::Notification(msg, wp, lp, result);
}

ScrollBar::ScrollBar(Component* owner, Control* parent, ScrollBarKind kind) : Control(owner, parent) {
  CreateParams p;
  p.className = L"SCROLLBAR";
  p.style |= kind == sbVertical ? SBS_VERT : SBS_HORZ;
  p.bounds = kind == sbVertical ? Bounds{0, 0, 17, 121} : Bounds{0, 0, 121, 17};
  CreateWnd(p);
  Apply();
}

void ScrollBar::Apply() {
  // Page size 0. SIF_DISABLENOSCROLL keeps the bar visible but disabled when the range gives
  // nothing to scroll, for example when min equals max.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_POS | SIF_DISABLENOSCROLL, min_, max_, 0, position_, 0};
  SetScrollInfo(Handle(), SB_CTL, &si, TRUE);
}

void ScrollBar::SetRange(int minValue, int maxValue) {
  min_ = minValue;
  max_ = std::max(minValue, maxValue);
  // Narrowing the range pulls the stored position inside it: range 0..50 with position 80 gives
  // 50.
  position_ = std::clamp(position_, min_, max_);
  Apply();
}

void ScrollBar::SetPosition(int position) {
  position_ = std::clamp(position, min_, max_);
  Apply();
}

bool ScrollBar::Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) {
  if (msg != WM_HSCROLL && msg != WM_VSCROLL) return Control::Notification(msg, wp, lp, result);
  int pos = position_;
  switch (LOWORD(wp)) {
    // Line and page steps both default to 1. The result is clamped below, so SB_LINEUP at min
    // leaves pos equal to position_ and raises no event.
    case SB_LINEUP: pos -= smallChange_; break;
    case SB_LINEDOWN: pos += smallChange_; break;
    case SB_PAGEUP: pos -= largeChange_; break;
    case SB_PAGEDOWN: pos += largeChange_; break;
    case SB_THUMBTRACK: case SB_THUMBPOSITION: {
      // SIF_TRACKPOS reads the thumb's current drag position from the control itself rather than
      // from the message parameters.
      SCROLLINFO si{sizeof si, SIF_TRACKPOS, 0, 0, 0, 0, 0};
      GetScrollInfo(Handle(), SB_CTL, &si);
      pos = si.nTrackPos;
      break;
    }
    case SB_TOP: pos = min_; break;
    case SB_BOTTOM: pos = max_; break;
    // SB_ENDSCROLL and any other code leave pos at position_, so nothing changes and no event
    // runs.
    default: break;
  }
  pos = std::clamp(pos, min_, max_);
  if (pos != position_) {
    position_ = pos;
    // The new position is written back before OnChange runs, so a handler that reads Position()
    // sees the value the thumb shows.
    Apply();
    if (OnChange) OnChange();
  }
  result = 0;
  return true;
}

}  // namespace kit::forms
