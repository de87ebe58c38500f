// The faces of the dialogs' and wizards' picture buttons: images of the main window's wizard button lists.
#pragma once

#include "app/workspace/GraphicButton.h"
#include "kit/forms/ImageList.h"

namespace kestrune {

enum WizardFace { wfCancel = 0, wfBack = 1, wfNext = 2, wfFinish = 3, wfSelectAll = 4, wfOK = 5, wfSave = 6 };

// Fills the lists with the program's button faces, plain and focused.
void LoadWizardFaces(kit::forms::ImageList& faces, kit::forms::ImageList& focusedFaces);

// Gives the button the face and its size: from the main window's lists, or from lists of the program's
// own while there is no main window (the about box as the program's main form).
void UseWizardFace(TGraphicButton& button, WizardFace face);

}  // namespace kestrune
