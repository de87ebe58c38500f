// Panels and frames.
#include "kit/forms/Panel.h"

#include <algorithm>

namespace kit::forms {

namespace {

// Draws one bevel ring inside r and returns what is left inside it.
Bounds DrawBevel(Canvas& canvas, Bounds r, BevelCut cut, int width) {
  // Each ring paints the top and left in one colour and the bottom and right in the other, then
  // shrinks by 1 on every side. With width 2, a 10x6 rectangle becomes 8x4 and then 6x2. Raised
  // puts the light colour top-left.
  if (cut == bvNone) return r;
  const Color light = kSystemColor | COLOR_BTNHIGHLIGHT, dark = clBtnShadow;
  const Color topLeft = cut == bvRaised ? light : dark, bottomRight = cut == bvRaised ? dark : light;
  for (int i = 0; i < width && r.width > 1 && r.height > 1; ++i) {
    canvas.Fill({r.left, r.top, r.width, 1}, topLeft);
    canvas.Fill({r.left, r.top, 1, r.height}, topLeft);
    canvas.Fill({r.left, r.bottom() - 1, r.width, 1}, bottomRight);
    canvas.Fill({r.right() - 1, r.top, 1, r.height}, bottomRight);
    r = {r.left + 1, r.top + 1, r.width - 2, r.height - 2};
  }
  return r;
}

}  // namespace

Panel::Panel(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.style |= WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {0, 0, 185, 41};
  CreateWnd(p);
}

// The bevel and border setters realign the children, because the inset changes, and then repaint.
void Panel::SetBevelOuter(BevelCut cut) {
  outer_ = cut;
  Realign();
  Invalidate();
}
void Panel::SetBevelInner(BevelCut cut) {
  inner_ = cut;
  Realign();
  Invalidate();
}
void Panel::SetBevelWidth(int width) {
  bevelWidth_ = width;
  Realign();
  Invalidate();
}
void Panel::SetBorderWidth(int width) {
  borderWidth_ = width;
  Realign();
  Invalidate();
}
void Panel::SetAlignment(TextAlignment a) {
  alignment_ = a;
  Invalidate();
}

// For example, raised outer, lowered inner, bevel width 2 and border 3 give 2+2+3 = 7 pixels on
// each side.
int Panel::Inset() const {
  return (outer_ != bvNone ? bevelWidth_ : 0) + (inner_ != bvNone ? bevelWidth_ : 0) + borderWidth_;
}

Bounds Panel::AlignRect() const {
  const Bounds r = Control::AlignRect();
  const int d = Inset();
  // Each side loses the inset. Width and height are clamped so that small panels give an empty
  // area, not a negative one.
  return {r.left + d, r.top + d, std::max(0, r.width - 2 * d), std::max(0, r.height - 2 * d)};
}

void Panel::Paint(Canvas& canvas) {
  Bounds r{0, 0, ClientWidth(), ClientHeight()};
  r = DrawBevel(canvas, r, outer_, bevelWidth_);
  // The border is plain space between the two bevels and is left unpainted.
  r = {r.left + borderWidth_, r.top + borderWidth_, r.width - 2 * borderWidth_, r.height - 2 * borderWidth_};
  DrawBevel(canvas, r, inner_, bevelWidth_);
  const std::string text = Caption();
  if (text.empty()) return;
  const UINT align = alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
  // The caption sits on one line, vertically centred in the same area the children are aligned in.
  canvas.WriteText(AlignRect(), text, align | DT_VCENTER | DT_SINGLELINE);
}

// The frame takes its parent's colour and starts at 320 by 240.
Frame::Frame(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.style |= WS_CLIPCHILDREN;
  p.exStyle = WS_EX_CONTROLPARENT;
  p.bounds = {0, 0, 320, 240};
  CreateWnd(p);
}

}  // namespace kit::forms
