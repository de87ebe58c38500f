// A text drawn on its parent's colour; sizes itself to its text unless told not to.
#pragma once

#include "kit/forms/Control.h"

namespace kit::forms {

enum TextAlignment { taLeftJustify, taRightJustify, taCenter };

class Label : public Control {
 public:
  explicit Label(Component* owner, Control* parent = nullptr);
  void SetCaption(const std::string& text) override;
  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool on);
  // With word wrap the width stays and the text breaks into lines (the height follows when auto-sized).
  void SetWordWrap(bool on);
  void SetAlignment(TextAlignment a);

 protected:
  void Paint(Canvas& canvas) override;
  void FontChanged() override { AdjustSize(); }

 private:
  void AdjustSize();
  UINT Format() const;
  bool autoSize_ = true;
  bool wordWrap_ = false;
  TextAlignment alignment_ = taLeftJustify;
};

}  // namespace kit::forms
