// Labels drawn by the kit itself, so that they take clicks and colours as every other control does.
#include "kit/forms/Label.h"

#include "kit/text/Utf.h"

namespace kit::forms {

Label::Label(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.bounds = {0, 0, 65, 13};
  CreateWnd(p);
}

void Label::SetCaption(const std::string& text) {
  // Every caption change re-measures the label when it is auto-sized.
  Control::SetCaption(text);
  AdjustSize();
}

void Label::SetAutoSize(bool on) {
  autoSize_ = on;
  AdjustSize();
}

void Label::SetWordWrap(bool on) {
  // Word wrap changes the format flags, so the size is recomputed and the label repainted.
  wordWrap_ = on;
  AdjustSize();
  Invalidate();
}

void Label::SetAlignment(TextAlignment a) {
  alignment_ = a;
  Invalidate();
}

UINT Label::Format() const {
  UINT f = wordWrap_ ? DT_WORDBREAK : DT_SINGLELINE;
  if (alignment_ == taCenter) f |= DT_CENTER;
  if (alignment_ == taRightJustify) f |= DT_RIGHT;
  return f;
}

void Label::AdjustSize() {
  // Only auto-sized labels that have a window are measured.
  if (!autoSize_ || !Handle()) return;
  const std::string text = Caption();
  HDC dc = GetDC(Handle());
  int width, height;
  {
    Canvas canvas(dc);
    canvas.SetFont(GetFont());
    // With word wrap, DT_CALCRECT keeps the given width and returns the height. A width of 0 lets
    // a single line report its full width.
    RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
    // An empty caption is measured as one space, so it keeps the height of one line while its
    // width becomes 0.
    const std::wstring w = kit::Widen(text.empty() ? std::string(" ") : text);
    DrawTextW(dc, w.c_str(), static_cast<int>(w.size()), &r, Format() | DT_CALCRECT);
    width = wordWrap_ ? Width() : (text.empty() ? 0 : r.right);
    height = r.bottom;
  }
  // The DC is released only after the canvas has ended and restored its state.
  ReleaseDC(Handle(), dc);
  const Bounds b = BoundsRect();
  // SetBounds runs only when the measured size differs.
  if (b.width != width || b.height != height) SetBounds(b.left, b.top, width, height);
}

void Label::Paint(Canvas& canvas) {
  forms::Font f = GetFont();
  // A disabled label draws in the system's grey text colour.
  if (!Enabled()) f.color = kSystemColor | COLOR_GRAYTEXT;
  canvas.SetFont(f);
  canvas.WriteText({0, 0, ClientWidth(), ClientHeight()}, Caption(), Format());
}

}  // namespace kit::forms
