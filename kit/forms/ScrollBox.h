// A container that scrolls its children when they reach beyond its client area.
#pragma once

#include "kit/forms/Control.h"

namespace kit::forms {

class ScrollBox : public Control {
 public:
  explicit ScrollBox(Component* owner, Control* parent = nullptr);
  int VertScrollPos() const noexcept { return pos_.y; }
  void SetVertScrollPos(int pos);
  int HorzScrollPos() const noexcept { return pos_.x; }
  void SetHorzScrollPos(int pos);
  // Scrolls so that the control (a child) is fully visible where it can be.
  void ScrollInView(Control& c);

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;
  void ChildrenChanged() override { UpdateRanges(); }
  forms::Color DefaultColor() const override { return clBtnFace; }

 private:
  void UpdateRanges();
  void ScrollTo(int x, int y);
  void OnScroll(int bar, WORD code);

  POINT pos_{0, 0};
  SIZE content_{0, 0};
  bool updating_ = false;
};

}  // namespace kit::forms
