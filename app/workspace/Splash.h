// TfrmSplash: the borderless picture shown while the photo program starts.
#pragma once

#include "kit/forms/Form.h"
#include "kit/forms/Image.h"

class TfrmSplash : public kit::forms::Form {
 public:
  explicit TfrmSplash(kit::forms::Component* owner);
  void FormShow();

  kit::forms::Image ProgramIcon{this};
};

// The splash while the photo program starts; empty once the main window's set-up has freed it.
extern TfrmSplash* frmSplash;

namespace kestrune {
// Hides and frees the splash; errors are ignored.
void FreeSplash() noexcept;
}
