// A splitter: dragged with the mouse, it resizes the aligned control it touches, keeping that control
// and the space left for client-aligned controls at least MinSize wide.
#pragma once

#include "kit/forms/Control.h"

#include <functional>

namespace kit::forms {

class Splitter : public Control {
 public:
  // Aligned to the left and 3 pixels wide until told otherwise.
  explicit Splitter(Component* owner, Control* parent = nullptr);
  int MinSize() const noexcept { return minSize_; }
  void SetMinSize(int size) noexcept { minSize_ = size; }

  // The drag has ended (the resized control already has its new size).
  std::function<void()> OnMoved;

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void MouseDown(MouseButton button, ShiftState shift, int x, int y) override;
  void MouseMove(ShiftState shift, int x, int y) override;
  void MouseUp(MouseButton button, ShiftState shift, int x, int y) override;

 private:
  bool Vertical() const { return GetAlign() == alLeft || GetAlign() == alRight; }
  Control* FindTarget() const;
  int ScreenPos(int x, int y) const;

  int minSize_ = 30;
  Control* target_ = nullptr;
  int downPos_ = 0, oldSize_ = 0, parentExtent_ = 0, sideExtents_ = 0;
};

}  // namespace kit::forms
