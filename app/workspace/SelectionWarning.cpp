// The hint of the service commands when no photo is checked.
#include "app/workspace/SelectionWarning.h"

#include "app/resources/ResourceIds.h"
#include "app/workspace/ResourcePictures.h"
#include "app/workspace/StringProperties.h"
#include "app/workspace/WizardFaces.h"

using namespace kit::forms;

// Builds the whole dialog in code: a picture on the left, a text column from x 168, and two
// buttons at the bottom right. Each button's modal result ends ShowModal: Select All with mrAll,
// Cancel with mrCancel.
TdlgSelectionWarning::TdlgSelectionWarning(Component* owner) : Form(owner) {
  SetName("dlgSelectionWarning");
  SetBorderStyle(bsDialog);
  SetCaption("Upload - Select Photos");
  SetPosition(poScreenCenter);
  SetClientWidth(426);
  SetClientHeight(231);
  SetColor(clWhite);
  imgPromo.SetBounds(12, 12, 140, 160);
  imgPromo.SetStretch(true);
  imgPromo.SetProportional(true);
  kestrune::LoadJPEGFromRes(kestrune::res::kSelectionPictures[0], imgPromo);
  // The big font is a copy of the form's font, made bold at 12 points. The gray "or" font copies
  // big, so both keep the form's face.
  kit::forms::Font plain = GetFont();
  kit::forms::Font big = plain;
  big.bold = true;
  big.size = 12;
  lblIntro.SetBounds(168, 16, 240, 20);
  lblIntro.SetCaption("You have not checked any photos to");
  lblHeading.SetFont(big);
  lblHeading.SetBounds(168, 36, 240, 24);
  lblHeading.SetCaption("upload");
  lblAction.SetAutoSize(false);
  lblAction.SetWordWrap(true);
  lblAction.SetBounds(168, 76, 240, 34);
  lblAction.SetCaption("To upload all your photos click Select All");
  kit::forms::Font orFont = big;
  orFont.color = clGray;
  lblOr.SetFont(orFont);
  lblOr.SetBounds(168, 112, 40, 22);
  lblOr.SetCaption("or");
  lblIndividual.SetAutoSize(false);
  lblIndividual.SetWordWrap(true);
  lblIndividual.SetBounds(168, 138, 240, 34);
  lblIndividual.SetCaption("Click Cancel and select individual photos");
  btnSelectAll.SetBounds(236, 192, 80, 26);
  // UseWizardFace resets the size to 80 by 26 and keeps Left and Top, so the bounds above set only
  // the position.
  kestrune::UseWizardFace(btnSelectAll, kestrune::wfSelectAll);
  btnSelectAll.SetModalResult(mrAll);
  btnCancel.SetBounds(328, 192, 80, 26);
  kestrune::UseWizardFace(btnCancel, kestrune::wfCancel);
  btnCancel.SetModalResult(mrCancel);
  // Select All starts focused, so releasing Space or Enter on it chooses it.
  SetActiveControl(&btnSelectAll);
  // Runs last so it sees every caption set above; any caption reading "#" and a number is swapped
  // for that resource string.
  kestrune::LoadStringProperties(*this);
}
