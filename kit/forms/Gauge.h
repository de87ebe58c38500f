// A progress gauge drawn by the kit: a bar filled to the progress, optionally with the percentage.
#pragma once

#include "kit/forms/Control.h"

namespace kit::forms {

class Gauge : public Control {
 public:
  explicit Gauge(Component* owner, Control* parent = nullptr);
  int Progress() const noexcept { return progress_; }
  void SetProgress(int progress);
  void SetRange(int minValue, int maxValue);
  // 0 to 100: how much of the range the progress covers.
  int PercentDone() const;
  void SetShowText(bool on);
  void SetBorder(bool on);
  void SetForeColor(forms::Color c);

 protected:
  void Paint(Canvas& canvas) override;
  forms::Color DefaultColor() const override { return clWindow; }
  const char* TextPropertyName() const override { return nullptr; }

 private:
  int min_ = 0, max_ = 100, progress_ = 0;
  bool showText_ = true, border_ = true;
  forms::Color fore_ = clHighlight;
};

}  // namespace kit::forms
