// The password prompt.
#include "app/workspace/InputDialog.h"

#include "app/workspace/StringProperties.h"
#include "app/workspace/WizardFaces.h"

using namespace kit::forms;

TdlgInput::TdlgInput(Component* owner) : Form(owner) {
  SetName("dlgInput");
  SetBorderStyle(bsDialog);
  SetCaption("Password Dialog");
  SetPosition(poScreenCenter);
  SetClientWidth(290);
  SetClientHeight(106);
  Label1.SetCaption("Please enter your password:");
  Label1.SetBounds(14, 12, 260, 16);
  edtvalue.SetBounds(14, 32, 262, 21);
  // Masks the typed password with asterisks.
  edtvalue.SetPasswordChar(L'*');
  // Releasing Enter or Escape in the edit closes the modal form without a button click.
  edtvalue.OnKeyUp = [this](WORD& key, ShiftState) {
    if (key == VK_RETURN) SetModalResult(mrOk);
    if (key == VK_ESCAPE) SetModalResult(mrCancel);
  };
  // The two 80-pixel buttons, 18 pixels apart, leave 56-pixel margins on both sides of the
  // 290-pixel client width.
  btnNext6.SetBounds(56, 70, 80, 26);
  kestrune::UseWizardFace(btnNext6, kestrune::wfOK);
  btnNext6.SetModalResult(mrOk);
  btnBack6.SetBounds(154, 70, 80, 26);
  kestrune::UseWizardFace(btnBack6, kestrune::wfCancel);
  btnBack6.SetModalResult(mrCancel);
  // The edit starts with the focus, so typing goes straight into it.
  SetActiveControl(&edtvalue);
  kestrune::LoadStringProperties(*this);
}
