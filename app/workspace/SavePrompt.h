// TdlgSavePrompt: the offer to save a changed photo; the caller sets its text. Save answers Yes, Save As
// No, Don't Save Cancel.
#pragma once

#include "kit/forms/Buttons.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"

class TdlgSavePrompt : public kit::forms::Form {
 public:
  explicit TdlgSavePrompt(kit::forms::Component* owner);

  kit::forms::Label lblText{this};
  kit::forms::Button btnSave{this};
  kit::forms::Button btnSaveAs{this};
  kit::forms::Button btnDontSave{this};
};
