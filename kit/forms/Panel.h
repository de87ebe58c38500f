// Containers: panels with bevels and a centred caption, and frames (a reusable group of controls that
// owns its own members).
#pragma once

#include "kit/forms/Control.h"
#include "kit/forms/Label.h"

namespace kit::forms {

enum BevelCut { bvNone, bvLowered, bvRaised };

class Panel : public Control {
 public:
  explicit Panel(Component* owner, Control* parent = nullptr);
  void SetBevelOuter(BevelCut cut);
  void SetBevelInner(BevelCut cut);
  void SetBevelWidth(int width);
  // Free space kept between the bevels and the aligned children.
  void SetBorderWidth(int width);
  void SetAlignment(TextAlignment a);

 protected:
  void Paint(Canvas& canvas) override;
  Bounds AlignRect() const override;

 private:
  int Inset() const;
  BevelCut outer_ = bvRaised, inner_ = bvNone;
  int bevelWidth_ = 1, borderWidth_ = 0;
  TextAlignment alignment_ = taCenter;
};

// The base of a frame class: derive, declare the controls as members with the frame as their owner.
class Frame : public Control {
 public:
  explicit Frame(Component* owner, Control* parent = nullptr);
};

}  // namespace kit::forms
