// TGraphicButton: a picture button of the dialogs and wizards, with one picture for the focused and one
// for the unfocused state, taken from bitmaps or, when none is set, from image lists by ImageIndex.
#pragma once

#include "kit/forms/Image.h"
#include "kit/forms/ImageList.h"
#include "kit/forms/Panel.h"

class TGraphicButton : public kit::forms::Panel {
 public:
  explicit TGraphicButton(kit::forms::Component* owner, kit::forms::Control* parent = nullptr);

  // Each picture setter keeps a copy; a picture wider than 2 pixels gives the button its size.
  const kit::forms::Bitmap& NonFocusBitmap() const noexcept { return nonFocusBitmap_; }
  void SetNonFocusBitmap(const kit::forms::Bitmap& b);
  const kit::forms::Bitmap& FocusedBitmap() const noexcept { return focusedBitmap_; }
  void SetFocusedBitmap(const kit::forms::Bitmap& b);
  // Lists used when no bitmap is set (they stay their owner's, the main window's).
  kit::forms::ImageList* NonFocusImageList() const noexcept { return nonFocusList_; }
  void SetNonFocusImageList(kit::forms::ImageList* list);
  kit::forms::ImageList* FocusedImageList() const noexcept { return focusedList_; }
  void SetFocusedImageList(kit::forms::ImageList* list);
  // The face in both lists; -1 for none.
  int ImageIndex() const noexcept { return imageIndex_; }
  void SetImageIndex(int index);
  int ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(int result) noexcept { modalResult_ = result; }

  // Gives an owning form the button's modal result (when not 0), then runs OnClick.
  void Click() override;
  // Shown pressed: moved one pixel right and down while the mouse is down on the picture.
  bool Pressed() const noexcept { return pressed_; }
  // The picture control that fills the button.
  const kit::forms::Image& Picture() const noexcept { return picture_; }

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  // Releasing Space or Enter clicks the button and consumes the key.
  void KeyUp(WORD& key, kit::forms::ShiftState shift) override;
  // Enter belongs to the button, not to the form's default button.
  bool WantsKey(WORD key) const override { return key == VK_RETURN; }

 private:
  void ShowPicture(bool focused);
  void TakeSizeOf(const kit::forms::Bitmap& b);
  void SetList(kit::forms::ImageList*& slot, kit::forms::ImageList* list);

  kit::forms::Image picture_;
  kit::forms::Bitmap nonFocusBitmap_, focusedBitmap_;
  kit::forms::ImageList* nonFocusList_ = nullptr;
  kit::forms::ImageList* focusedList_ = nullptr;
  int imageIndex_ = -1;
  int modalResult_ = 0;
  bool pressed_ = false;
};
