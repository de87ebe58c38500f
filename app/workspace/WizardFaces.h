// The faces of the dialogs' and wizards' picture buttons: images of the main window's wizard button lists.
#pragma once

#include "app/workspace/GraphicButton.h"

namespace kestrune {

enum WizardFace { wfCancel = 0, wfBack = 1, wfNext = 2, wfFinish = 3, wfSelectAll = 4, wfOK = 5, wfSave = 6 };

// Gives the button the face (from the main window's lists when there is a main window) and its size.
void UseWizardFace(TGraphicButton& button, WizardFace face);

}  // namespace kestrune
