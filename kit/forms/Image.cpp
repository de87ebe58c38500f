// Image controls and paint boxes.
#include "kit/forms/Image.h"

namespace kit::forms {

Image::Image(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.bounds = {0, 0, 105, 105};
  CreateWnd(p);
}

void Image::SetPicture(Bitmap picture) {
  picture_ = std::move(picture);
  // Auto-size follows only a non-empty picture; an empty one leaves the bounds as they are.
  if (autoSize_ && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
  Invalidate();
}

void Image::SetStretch(bool on) {
  stretch_ = on;
  Invalidate();
}
void Image::SetProportional(bool on) {
  proportional_ = on;
  Invalidate();
}
void Image::SetCenter(bool on) {
  center_ = on;
  Invalidate();
}
void Image::SetAutoSize(bool on) {
  autoSize_ = on;
  // Switching auto-size off keeps the current size.
  if (on && !picture_.Empty()) SetBounds(Left(), Top(), picture_.Width(), picture_.Height());
}

void Image::Paint(Canvas& canvas) {
  if (picture_.Empty()) return;
  const int cw = ClientWidth(), ch = ClientHeight();
  int w = picture_.Width(), h = picture_.Height();
  if (stretch_) {
    if (proportional_) {
      // The largest size with the picture's proportions that fits.
      if (static_cast<long long>(cw) * h <= static_cast<long long>(ch) * w) {
        h = static_cast<int>(static_cast<long long>(h) * cw / w);
        w = cw;
      } else {
        w = static_cast<int>(static_cast<long long>(w) * ch / h);
        h = ch;
      }
    } else {
      w = cw;
      h = ch;
    }
  }
  // Without centring, the picture sits at the top left. When it is larger than the client, the
  // offsets go negative and it is cropped evenly on both sides.
  const int x = center_ ? (cw - w) / 2 : 0, y = center_ ? (ch - h) / 2 : 0;
  canvas.StretchDraw({x, y, w, h}, picture_);
}

PaintBox::PaintBox(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.bounds = {0, 0, 105, 105};
  CreateWnd(p);
}

void PaintBox::Paint(Canvas& canvas) {
  // A paint box without OnPaint shows only its background.
  if (OnPaint) OnPaint(canvas);
}

}  // namespace kit::forms
