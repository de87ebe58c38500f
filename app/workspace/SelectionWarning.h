// TdlgSelectionWarning: the hint shown by the service commands when no photo is checked; "Select All"
// answers 8, Cancel 2.
#pragma once

#include "app/workspace/GraphicButton.h"
#include "kit/forms/Form.h"
#include "kit/forms/Image.h"
#include "kit/forms/Label.h"

class TdlgSelectionWarning : public kit::forms::Form {
 public:
  explicit TdlgSelectionWarning(kit::forms::Component* owner);

  kit::forms::Image imgPromo{this};
  kit::forms::Label lblIntro{this};
  kit::forms::Label lblHeading{this};
  kit::forms::Label lblAction{this};
  kit::forms::Label lblOr{this};
  kit::forms::Label lblIndividual{this};
  TGraphicButton btnSelectAll{this};
  TGraphicButton btnCancel{this};
};
