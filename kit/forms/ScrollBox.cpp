// Scroll boxes.
#include "kit/forms/ScrollBox.h"

#include <algorithm>

namespace kit::forms {

// The box has a sunken client edge and starts at 185 by 41.
ScrollBox::ScrollBox(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.style |= WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT | WS_EX_CLIENTEDGE;
  p.bounds = {0, 0, 185, 41};
  CreateWnd(p);
}

// The scroll ranges follow the children's extent: the content reaches to the farthest child edge.
void ScrollBox::UpdateRanges() {
  // updating_ stops re-entry. Showing or hiding a bar changes the client size, which sends WM_SIZE
  // back here.
  if (updating_ || !Handle()) return;
  updating_ = true;
  int right = 0, bottom = 0;
  for (Control* c : Controls()) {
    if (!c->Visible()) continue;
    const Bounds b = c->BoundsRect();
    // Child bounds are already shifted by the scroll position, so adding pos_ gives content
    // coordinates. A child at top -40 with height 100 and pos_.y 40 reaches 100.
    right = std::max(right, b.right() + static_cast<int>(pos_.x));
    bottom = std::max(bottom, b.bottom() + static_cast<int>(pos_.y));
  }
  content_ = {right, bottom};
  // Twice: showing one bar takes room from the other axis.
  for (int pass = 0; pass < 2; ++pass) {
    const int cw = ClientWidth(), ch = ClientHeight();
    // The position is clamped to the new range. Content 500 high with a client 300 high allows 0
    // to 200.
    const int x = std::clamp<int>(pos_.x, 0, std::max(0, right - cw));
    const int y = std::clamp<int>(pos_.y, 0, std::max(0, bottom - ch));
    if (x != pos_.x || y != pos_.y) ScrollTo(x, y);
    SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 0, 0, 0, 0};
    // A range of 0 to right-1 spans right pixels. When the content fits, the page is one more than
    // the range, so the bar is not needed: right 200 gives range 200 and page 201.
    si.nMax = std::max(0, right - 1);
    si.nPage = static_cast<UINT>(right > cw ? cw : right + 1);
    si.nPos = pos_.x;
    SetScrollInfo(Handle(), SB_HORZ, &si, TRUE);
    si.nMax = std::max(0, bottom - 1);
    si.nPage = static_cast<UINT>(bottom > ch ? ch : bottom + 1);
    si.nPos = pos_.y;
    SetScrollInfo(Handle(), SB_VERT, &si, TRUE);
  }
  updating_ = false;
}

void ScrollBox::ScrollTo(int x, int y) {
  // The deltas are old minus new, so scrolling down by 40 moves every child up by 40.
  const int dx = pos_.x - x, dy = pos_.y - y;
  if (!dx && !dy) return;
  pos_ = {x, y};
  // The children move by themselves rather than through ScrollWindowEx, which moves nothing while the
  // box cannot be drawn (a hidden form being filled).
  for (Control* c : Controls()) {
    const Bounds b = c->BoundsRect();
    SetWindowPos(c->Handle(), nullptr, b.left + dx, b.top + dy, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  InvalidateRect(Handle(), nullptr, TRUE);
  SetScrollPos(Handle(), SB_HORZ, pos_.x, TRUE);
  SetScrollPos(Handle(), SB_VERT, pos_.y, TRUE);
}

void ScrollBox::SetVertScrollPos(int pos) {
  // The limit uses content_ from the last UpdateRanges.
  ScrollTo(pos_.x, std::clamp(pos, 0, std::max(0, static_cast<int>(content_.cy) - ClientHeight())));
}

void ScrollBox::SetHorzScrollPos(int pos) {
  ScrollTo(std::clamp(pos, 0, std::max(0, static_cast<int>(content_.cx) - ClientWidth())), pos_.y);
}

void ScrollBox::ScrollInView(Control& c) {
  const Bounds b = c.BoundsRect();  // in client coordinates: already shifted by the scroll position
  // A child above the view is scrolled to the top. One below is scrolled by its overflow, but
  // never past its top: with client 100, top 80 and height 50, the box scrolls by min(80, 30) =
  // 30.
  if (b.top < 0)
    SetVertScrollPos(pos_.y + b.top);
  else if (b.bottom() > ClientHeight())
    SetVertScrollPos(pos_.y + std::min(b.top, b.bottom() - ClientHeight()));
  if (b.left < 0)
    SetHorzScrollPos(pos_.x + b.left);
  else if (b.right() > ClientWidth())
    SetHorzScrollPos(pos_.x + std::min(b.left, b.right() - ClientWidth()));
}

void ScrollBox::OnScroll(int bar, WORD code) {
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  GetScrollInfo(Handle(), bar, &si);
  int pos = si.nPos;
  // A line is 8 pixels, and a page is the bar's page size.
  const int line = 8, page = static_cast<int>(si.nPage);
  switch (code) {
    case SB_LINEUP: pos -= line; break;
    case SB_LINEDOWN: pos += line; break;
    case SB_PAGEUP: pos -= page; break;
    case SB_PAGEDOWN: pos += page; break;
    // nTrackPos is read from GetScrollInfo rather than the high word of wParam, which holds only
    // 16 bits.
    case SB_THUMBTRACK: case SB_THUMBPOSITION: pos = si.nTrackPos; break;
    case SB_TOP: pos = 0; break;
    case SB_BOTTOM: pos = si.nMax; break;
    // Other codes, such as the end of a scroll, change nothing.
    default: return;
  }
  if (bar == SB_VERT)
    SetVertScrollPos(pos);
  else
    SetHorzScrollPos(pos);
}

LRESULT ScrollBox::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_VSCROLL:
    case WM_HSCROLL:
      if (lp == 0) {  // the box's own bars; a child scroll bar's messages go to the child
        OnScroll(msg == WM_VSCROLL ? SB_VERT : SB_HORZ, LOWORD(wp));
        return 0;
      }
      break;
    case WM_MOUSEWHEEL:
      // One notch of 120 moves 24 pixels, with forward moving up. Integer division drops deltas
      // smaller than a notch.
      SetVertScrollPos(pos_.y - GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3 * 8);
      return 0;
    case WM_SIZE: {
      // The base handles the size change first; the ranges are then recomputed for the new client
      // size.
      const LRESULT r = Control::WndProc(msg, wp, lp);
      UpdateRanges();
      return r;
    }
    default:
      break;
  }
  return Control::WndProc(msg, wp, lp);
}

}  // namespace kit::forms
