// The program's own information and confirmation box.
#include "app/workspace/CustomMessage.h"

#include "app/workspace/StringProperties.h"
#include "app/workspace/WizardFaces.h"

using namespace kit::forms;

// The lone OK button sits centred: 122 plus half its 80-pixel width gives 162, half the 324-pixel
// client width. The OK and Cancel pair at 70 and 174 stays hidden until UseConfirmButtons.
TdlgCustomMessage::TdlgCustomMessage(Component* owner) : Form(owner) {
  SetName("dlgCustomMessage");
  SetBorderStyle(bsDialog);
  SetCaption("Information");
  SetPosition(poScreenCenter);
  SetClientWidth(324);
  SetClientHeight(105);
  // With auto size off and word wrap on, a long message wraps inside the fixed 297 by 61 area.
  Label1.SetAutoSize(false);
  Label1.SetWordWrap(true);
  Label1.SetBounds(14, 8, 297, 61);
  btnOK1.SetBounds(122, 72, 80, 26);
  kestrune::UseWizardFace(btnOK1, kestrune::wfOK);
  btnOK1.SetModalResult(mrOk);
  btnOK2.SetBounds(70, 72, 80, 26);
  kestrune::UseWizardFace(btnOK2, kestrune::wfOK);
  btnOK2.SetModalResult(mrOk);
  btnOK2.Hide();
  btnCancel2.SetBounds(174, 72, 80, 26);
  kestrune::UseWizardFace(btnCancel2, kestrune::wfCancel);
  btnCancel2.SetModalResult(mrCancel);
  btnCancel2.Hide();
  SetActiveControl(&btnOK1);
  kestrune::LoadStringProperties(*this);
}

// Swaps the single OK for the OK and Cancel pair and moves the focus to the pair's OK.
void TdlgCustomMessage::UseConfirmButtons() {
  btnOK1.Hide();
  btnOK2.Show();
  btnCancel2.Show();
  SetActiveControl(&btnOK2);
}
