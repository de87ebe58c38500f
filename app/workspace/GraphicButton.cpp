// The picture button of the dialogs and wizards.
#include "app/workspace/GraphicButton.h"

#include "kit/forms/Application.h"
#include "kit/forms/Form.h"

using namespace kit::forms;

// The picture control is owned by the button and placed on it. Clicks on the picture are forwarded
// to the button's Click.
TGraphicButton::TGraphicButton(Component* owner, Control* parent) : Panel(owner, parent), picture_(this, this) {
  SetBevelOuter(bvNone);
  SetCaption("");
  SetTabStop(true);
  picture_.SetAlign(alClient);
  picture_.OnClick = [this] { Click(); };
  // The button moves one pixel right and down on a press and back on the release. pressed_ pairs
  // the two moves, so repeated downs or ups cannot drift the button.
  picture_.OnMouseDown = [this](MouseButton, ShiftState, int, int) {
    if (pressed_) return;  // a second press before the release moves nothing more
    pressed_ = true;
    SetBounds(Left() + 1, Top() + 1, Width(), Height());
  };
  picture_.OnMouseUp = [this](MouseButton, ShiftState, int, int) {
    if (!pressed_) return;
    pressed_ = false;
    SetBounds(Left() - 1, Top() - 1, Width(), Height());
  };
}

void TGraphicButton::TakeSizeOf(const Bitmap& b) {
  // A bitmap 2 pixels wide or narrower leaves the button's size alone.
  if (b.Width() <= 2) return;
  SetBounds(Left(), Top(), b.Width() > 1 ? b.Width() : Width(), b.Height() > 1 ? b.Height() : Height());
}

void TGraphicButton::SetNonFocusBitmap(const Bitmap& b) {
  nonFocusBitmap_ = b.Clone();
  TakeSizeOf(nonFocusBitmap_);
  ShowPicture(false);
}

void TGraphicButton::SetFocusedBitmap(const Bitmap& b) {
  focusedBitmap_ = b.Clone();
  TakeSizeOf(focusedBitmap_);
  ShowPicture(false);
}

// Setting the same list again does nothing. The button takes a new list's image size only while no
// unfocused bitmap at least 2 pixels wide is set.
void TGraphicButton::SetList(ImageList*& slot, ImageList* list) {
  if (slot == list) return;
  slot = list;
  ShowPicture(false);
  if (list && nonFocusBitmap_.Width() < 2) SetBounds(Left(), Top(), list->Width(), list->Height());
}

void TGraphicButton::SetNonFocusImageList(ImageList* list) { SetList(nonFocusList_, list); }
void TGraphicButton::SetFocusedImageList(ImageList* list) { SetList(focusedList_, list); }

void TGraphicButton::SetImageIndex(int index) {
  if (imageIndex_ == index) return;
  imageIndex_ = index;
  ShowPicture(false);
}

// The focused state shows the focused bitmap when it is wider than 2 pixels, else that list's image;
// likewise the unfocused state. A picture that cannot be made leaves the shown one as it is.
void TGraphicButton::ShowPicture(bool focused) {
  const Bitmap& bitmap = focused ? focusedBitmap_ : nonFocusBitmap_;
  ImageList* list = focused ? focusedList_ : nonFocusList_;
  try {
    // The picture gets its own clone, so the button's stored bitmap is left unchanged.
    if (bitmap.Width() > 2)
      picture_.SetPicture(bitmap.Clone());
    else if (list && imageIndex_ >= 0)
      picture_.SetPicture(list->GetBitmap(imageIndex_, GetColor()));
  } catch (...) {
    // Any failure is reported through the application and does not leave this method.
    App().ReportException("TGraphicButton picture");
  }
}

void TGraphicButton::Click() {
  // The modal result goes to the owner only when the owner is a Form; otherwise only OnClick runs.
  if (modalResult_ != 0)
    if (auto* form = dynamic_cast<Form*>(Owner())) form->SetModalResult(modalResult_);
  Panel::Click();
}

void TGraphicButton::KeyUp(WORD& key, ShiftState shift) {
  if (key == VK_SPACE || key == VK_RETURN) {
    // Zeroing the key keeps Panel::KeyUp and later handlers from acting on it again.
    key = 0;
    Click();
    return;
  }
  Panel::KeyUp(key, shift);
}

LRESULT TGraphicButton::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // Gaining focus shows the focused picture and losing it shows the unfocused one. The message
  // still goes on to the panel.
  if (msg == WM_SETFOCUS) ShowPicture(true);
  if (msg == WM_KILLFOCUS) ShowPicture(false);
  return Panel::WndProc(msg, wp, lp);
}
