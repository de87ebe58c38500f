// TdlgProgress: the progress window of long batch work, with an optional Cancel that asks first and then
// raises the program-wide batch-cancel request the batch tests between items.
#pragma once

#include "kit/forms/Buttons.h"
#include "kit/forms/Form.h"
#include "kit/forms/Gauge.h"
#include "kit/forms/Label.h"
#include "kit/forms/Panel.h"

class TdlgProgress : public kit::forms::Form {
 public:
  explicit TdlgProgress(kit::forms::Component* owner);
  void btnCancelClick();

  kit::forms::Panel Panel1{this};
  kit::forms::Label lblmessage{this, &Panel1};
  kit::forms::Gauge Gauge{this, &Panel1};
  kit::forms::Button btnCancel{this, &Panel1};
};

namespace kestrune {
// Set by the progress window's Cancel; batch operations clear it when they start and test it per item.
bool& BatchCancelRequested();
}
