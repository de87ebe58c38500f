// Splitters.
#include "kit/forms/Splitter.h"

#include "kit/forms/Align.h"
#include "kit/forms/Screen.h"

namespace kit::forms {

// The splitter starts 3 by 100 and aligned left.
Splitter::Splitter(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.bounds = {0, 0, 3, 100};
  CreateWnd(p);
  SetAlign(alLeft);
}

LRESULT Splitter::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The split cursor shows over the client area unless a screen-wide cursor, such as the
  // hourglass, is set.
  if (msg == WM_SETCURSOR && LOWORD(lp) == HTCLIENT && ScreenCursor() == crDefault) {
    ::SetCursor(CursorHandle(Vertical() ? crHSplit : crVSplit));
    return TRUE;
  }
  return Control::WndProc(msg, wp, lp);
}

// The visible, enabled sibling whose edge the splitter touches on the side it resizes.
Control* Splitter::FindTarget() const {
  Control* parent = Parent();
  if (!parent) return nullptr;
  const Bounds me = BoundsRect();
  // The probe point is one pixel outside the splitter's leading edge. For left alignment it is
  // just left of the splitter; for right alignment it is just past its right edge.
  POINT p{me.left, me.top};
  switch (GetAlign()) {
    case alLeft: p.x -= 1; break;
    case alRight: p.x += me.width; break;
    case alTop: p.y -= 1; break;
    case alBottom: p.y += me.height; break;
    default: return nullptr;
  }
  for (Control* c : parent->Controls()) {
    if (c == this || !c->Visible() || !c->Enabled()) continue;
    const Bounds b = c->BoundsRect();
    RECT r{b.left, b.top, b.right(), b.bottom()};
    // PtInRect excludes the right and bottom edges, so a zero-size sibling is widened by one pixel
    // toward the probe to still be found.
    if (r.right == r.left) (GetAlign() == alLeft || GetAlign() == alTop) ? --r.left : ++r.right;
    if (r.bottom == r.top) (GetAlign() == alLeft || GetAlign() == alTop) ? --r.top : ++r.bottom;
    if (PtInRect(&r, p)) return c;
  }
  return nullptr;
}

int Splitter::ScreenPos(int x, int y) const {
  POINT p{x, y};
  ClientToScreen(Handle(), &p);
  return Vertical() ? p.x : p.y;
}

void Splitter::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  Control::MouseDown(button, shift, x, y);
  if (button != mbLeft) return;
  target_ = FindTarget();
  if (!target_) return;
  // Screen coordinates are used because resizing the target moves the splitter itself, which would
  // shift client coordinates.
  downPos_ = ScreenPos(x, y);
  oldSize_ = Vertical() ? target_->Width() : target_->Height();
  parentExtent_ = Vertical() ? Parent()->ClientWidth() : Parent()->ClientHeight();
  sideExtents_ = 0;
  for (Control* c : Parent()->Controls()) {
    if (!c->Visible()) continue;
    const forms::Align a = c->GetAlign();
    // sideExtents_ sums every visible control aligned on the drag axis, the splitter and target
    // included.
    if (Vertical() ? (a == alLeft || a == alRight) : (a == alTop || a == alBottom))
      sideExtents_ += Vertical() ? c->Width() : c->Height();
  }
}

void Splitter::MouseMove(ShiftState shift, int x, int y) {
  Control::MouseMove(shift, x, y);
  if (!target_) return;
  int delta = ScreenPos(x, y) - downPos_;
  // For right or bottom alignment, dragging toward the parent's centre grows the target. Moving 20
  // pixels left gives delta -20, which becomes +20.
  if (GetAlign() == alRight || GetAlign() == alBottom) delta = -delta;
  // The size is computed from the values fixed at mouse down, not step by step, so repeated moves
  // do not drift.
  const int size = SplitterNewSize(oldSize_, delta, minSize_, parentExtent_, sideExtents_);
  if (Vertical()) {
    if (size != target_->Width()) target_->SetWidth(size);
  } else if (size != target_->Height()) {
    target_->SetHeight(size);
  }
}

void Splitter::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  Control::MouseUp(button, shift, x, y);
  if (button != mbLeft || !target_) return;
  // OnMoved runs once per drag, and only when a target was found.
  target_ = nullptr;
  if (OnMoved) OnMoved();
}

}  // namespace kit::forms
