// TSpeedButton: a flat tool-bar button with a picture over its caption. It lights up under the mouse,
// shows pressed while held, and a toggle button stays down until clicked again (crop, red eye, full
// screen, slide show). It takes no focus, so the keys stay with the window.
#pragma once

#include "kit/forms/Control.h"
#include "kit/forms/ImageList.h"

class TSpeedButton : public kit::forms::Control {
 public:
  explicit TSpeedButton(kit::forms::Component* owner, kit::forms::Control* parent = nullptr);

  // Pictures by index: one list for the enabled and one for the disabled look.
  void SetImages(kit::forms::ImageList* images, kit::forms::ImageList* disabledImages);
  int ImageIndex() const noexcept { return imageIndex_; }
  void SetImageIndex(int index);
  // A toggle button flips Down on each click before OnClick runs.
  bool AllowToggle() const noexcept { return toggle_; }
  void SetAllowToggle(bool on) noexcept { toggle_ = on; }
  bool Down() const noexcept { return down_; }
  // Changes the look only; OnClick does not run.
  void SetDown(bool down);

  void Click() override;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void MouseDown(kit::forms::MouseButton button, kit::forms::ShiftState shift, int x, int y) override;
  void MouseUp(kit::forms::MouseButton button, kit::forms::ShiftState shift, int x, int y) override;
  void MouseMove(kit::forms::ShiftState shift, int x, int y) override;
  void Paint(kit::forms::Canvas& canvas) override;

 private:
  void SetHot(bool hot);

  kit::forms::ImageList* images_ = nullptr;
  kit::forms::ImageList* disabledImages_ = nullptr;
  int imageIndex_ = -1;
  bool toggle_ = false, down_ = false, hot_ = false, held_ = false;
};
