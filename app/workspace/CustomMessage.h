// TdlgCustomMessage: the program's own information and confirmation box.
#pragma once

#include "app/workspace/GraphicButton.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"

class TdlgCustomMessage : public kit::forms::Form {
 public:
  explicit TdlgCustomMessage(kit::forms::Component* owner);
  // The confirmation form: OK and Cancel instead of the single OK.
  void UseConfirmButtons();

  kit::forms::Label Label1{this};
  TGraphicButton btnOK1{this};
  TGraphicButton btnOK2{this};
  TGraphicButton btnCancel2{this};
};
