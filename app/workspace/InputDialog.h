// TdlgInput: the password prompt; releasing Enter in the edit answers OK, Escape Cancel.
#pragma once

#include "app/workspace/GraphicButton.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"

class TdlgInput : public kit::forms::Form {
 public:
  explicit TdlgInput(kit::forms::Component* owner);

  kit::forms::Label Label1{this};
  kit::forms::Edit edtvalue{this};
  TGraphicButton btnNext6{this};
  TGraphicButton btnBack6{this};
};
