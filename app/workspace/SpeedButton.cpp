// The flat tool-bar button.
#include "app/workspace/SpeedButton.h"

using namespace kit::forms;

// Starts at 60 by 46 and takes its parent's colour, so fills and edges appear only in the hot,
// down or held states.
TSpeedButton::TSpeedButton(Component* owner, Control* parent) : Control(owner, parent) {
  CreateParams p;
  p.bounds = {0, 0, 60, 46};
  CreateWnd(p);
  SetParentColor(true);
}

void TSpeedButton::SetImages(ImageList* images, ImageList* disabledImages) {
  images_ = images;
  disabledImages_ = disabledImages;
  Invalidate();
}

void TSpeedButton::SetImageIndex(int index) {
  imageIndex_ = index;
  Invalidate();
}

// An unchanged state skips the repaint.
void TSpeedButton::SetDown(bool down) {
  if (down_ == down) return;
  down_ = down;
  Invalidate();
}

// A disabled button ignores the click. A toggle button flips down_ before Control::Click, so
// OnClick already sees the new Down.
void TSpeedButton::Click() {
  if (!Enabled()) return;
  if (toggle_) SetDown(!down_);
  Control::Click();
}

LRESULT TSpeedButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    // Arrives from the TrackMouseEvent requested in MouseMove. Clearing hot lets the next move
    // request it again.
    case WM_MOUSELEAVE:
      SetHot(false);
      return 0;
    // Without this, losing the mouse capture mid-press would leave the button drawn sunken.
    case WM_CAPTURECHANGED:
      if (held_) {
        held_ = false;
        Invalidate();
      }
      break;
    case WM_ENABLE:
      SetHot(false);
      Invalidate();
      break;
    default:
      break;
  }
  return Control::WndProc(msg, wp, lp);
}

void TSpeedButton::MouseDown(MouseButton button, ShiftState shift, int x, int y) {
  if (button == mbLeft) {
    held_ = true;
    Invalidate();
  }
  Control::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(MouseButton button, ShiftState shift, int x, int y) {
  if (button == mbLeft && held_) {
    held_ = false;
    Invalidate();
  }
  Control::MouseUp(button, shift, x, y);
}

void TSpeedButton::MouseMove(ShiftState shift, int x, int y) {
  // The leave notice is requested once per entry, only while the button is not hot.
  if (!hot_) {
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, Handle(), 0};
    TrackMouseEvent(&track);
    SetHot(true);
  }
  Control::MouseMove(shift, x, y);
}

void TSpeedButton::SetHot(bool hot) {
  if (hot_ == hot) return;
  hot_ = hot;
  Invalidate();
}

void TSpeedButton::Paint(Canvas& canvas) {
  const int w = ClientWidth(), h = ClientHeight();
  const bool enabled = Enabled();
  // A disabled button never looks sunken, even when down.
  const bool sunken = enabled && (down_ || held_);
  if (down_) canvas.Fill({1, 1, w - 2, h - 2}, RGB(0xC8, 0xD8, 0xEE));
  else if (hot_ && enabled) canvas.Fill({1, 1, w - 2, h - 2}, RGB(0xE4, 0xEE, 0xFA));
  if (sunken || (hot_ && enabled)) {
    RECT r{0, 0, w, h};
    DrawEdge(canvas.Handle(), &r, sunken ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
  }
  const int shiftBy = sunken ? 1 : 0;
  // The disabled list is used only when there is one; otherwise the enabled pictures show.
  ImageList* list = enabled || !disabledImages_ ? images_ : disabledImages_;
  int textTop = 4;
  if (list && imageIndex_ >= 0) {
    list->Draw(canvas.Handle(), (w - list->Width()) / 2 + shiftBy, 4 + shiftBy, imageIndex_);
    // The caption starts 2 pixels under the picture: a 32-pixel picture puts it at 38.
    textTop = 4 + list->Height() + 2;
  }
  Font f = GetFont();
  if (!enabled) f.color = clGray;
  canvas.SetFont(f);
  canvas.WriteText({shiftBy, textTop + shiftBy, w, h - textTop}, Caption(), DT_CENTER | DT_TOP | DT_SINGLELINE);
}
