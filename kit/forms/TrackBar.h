// Sliders: the track bar (a position between Min and Max with ticks) and the plain scroll bar.
#pragma once

#include "kit/forms/Control.h"

#include <functional>

namespace kit::forms {

class TrackBar : public Control {
 public:
  explicit TrackBar(Component* owner, Control* parent = nullptr);
  int Min() const noexcept { return min_; }
  int Max() const noexcept { return max_; }
  void SetRange(int minValue, int maxValue);
  int Position() const;
  // Moves the slider without running OnChange.
  void SetPosition(int position);
  void SetFrequency(int ticks);

  // The user moved the slider to another position.
  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  const char* TextPropertyName() const override { return nullptr; }

 private:
  int min_ = 0, max_ = 10, last_ = 0;
};

enum ScrollBarKind { sbHorizontal, sbVertical };

class ScrollBar : public Control {
 public:
  explicit ScrollBar(Component* owner, Control* parent = nullptr, ScrollBarKind kind = sbHorizontal);
  int Min() const noexcept { return min_; }
  int Max() const noexcept { return max_; }
  void SetRange(int minValue, int maxValue);
  int Position() const noexcept { return position_; }
  // Moves the thumb without running OnChange.
  void SetPosition(int position);
  void SetLargeChange(int step) noexcept { largeChange_ = step; }
  void SetSmallChange(int step) noexcept { smallChange_ = step; }

  // The user moved the thumb to another position.
  std::function<void()> OnChange;

 protected:
  bool Notification(UINT msg, WPARAM wp, LPARAM lp, LRESULT& result) override;
  const char* TextPropertyName() const override { return nullptr; }

 private:
  void Apply();
  int min_ = 0, max_ = 100, position_ = 0, largeChange_ = 1, smallChange_ = 1;
};

}  // namespace kit::forms
