// The faces of the picture buttons.
#include "app/workspace/WizardFaces.h"

#include "app/workspace/MainForm.h"

namespace kestrune {

void UseWizardFace(TGraphicButton& button, WizardFace face) {
  button.SetBounds(button.Left(), button.Top(), 80, 26);
  if (frmMain) {
    button.SetNonFocusImageList(&frmMain->ilstWizardButtons);
    button.SetFocusedImageList(&frmMain->ilstWizardButtons_Focus);
  }
  button.SetImageIndex(face);
}

}  // namespace kestrune
