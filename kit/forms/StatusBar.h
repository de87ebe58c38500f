// The status bar at the bottom of a window: one simple text, or panels of given widths.
#pragma once

#include "kit/forms/Control.h"

#include <string>
#include <vector>

namespace kit::forms {

class StatusBar : public Control {
 public:
  // Aligned to the bottom of its parent.
  explicit StatusBar(Component* owner, Control* parent = nullptr);
  void SetSimpleText(const std::string& text);
  // Panel widths from the left; the last panel takes what is left.
  void SetPanels(const std::vector<int>& widths);
  void SetPanelText(int index, const std::string& text);

 protected:
  const char* TextPropertyName() const override { return nullptr; }
};

}  // namespace kit::forms
