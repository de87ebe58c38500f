// The offer to save a changed photo.
#include "app/workspace/SavePrompt.h"

#include "app/workspace/StringProperties.h"

using namespace kit::forms;

TdlgSavePrompt::TdlgSavePrompt(Component* owner) : Form(owner) {
  SetName("dlgSavePrompt");
  SetBorderStyle(bsDialog);
  SetCaption("#14000");
  SetPosition(poScreenCenter);
  SetClientWidth(372);
  SetClientHeight(118);
  lblText.SetAutoSize(false);
  lblText.SetWordWrap(true);
  lblText.SetBounds(14, 10, 344, 62);
  btnSave.SetCaption("#14003");
  btnSave.SetBounds(60, 82, 80, 25);
  btnSave.SetDefault(true);
  // Enter chooses Save, which closes the dialog with mrYes.
  btnSave.SetModalResult(mrYes);
  btnSaveAs.SetCaption("#14001");
  btnSaveAs.SetBounds(146, 82, 80, 25);
  btnSaveAs.SetModalResult(mrNo);
  btnDontSave.SetCaption("#14002");
  btnDontSave.SetBounds(232, 82, 80, 25);
  // Escape chooses Don't Save, which closes the dialog with mrCancel. Save As gives mrNo.
  btnDontSave.SetCancel(true);
  btnDontSave.SetModalResult(mrCancel);
  // This runs after every caption is set, so it sees all of them.
  kestrune::LoadStringProperties(*this);
}
