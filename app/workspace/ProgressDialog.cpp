// The progress window of batch work.
#include "app/workspace/ProgressDialog.h"

#include "app/workspace/UserMessage.h"

using namespace kit::forms;

TdlgProgress::TdlgProgress(Component* owner) : Form(owner) {
  SetName("dlgProgress");
  SetBorderStyle(bsNone);
  SetPosition(poScreenCenter);
  SetOwnerWindow(nullptr);  // its own window on the desktop, not one in front of the main window
  SetClientWidth(297);
  SetClientHeight(119);
  Panel1.SetAlign(alClient);
  Panel1.SetBevelOuter(bvRaised);
  Panel1.SetBevelInner(bvLowered);
  Panel1.SetCaption("");
  lblmessage.SetAutoSize(false);
  lblmessage.SetWordWrap(true);
  lblmessage.SetBounds(14, 12, 269, 40);
  Gauge.SetBounds(14, 56, 269, 20);
  Gauge.SetShowText(true);
  btnCancel.SetCaption("Cancel");
  btnCancel.SetBounds(111, 84, 75, 25);
  btnCancel.Hide();
  btnCancel.OnClick = [this] { btnCancelClick(); };
}

void TdlgProgress::btnCancelClick() {
  if (kestrune::ShowMessageBox("Are you sure you want to cancel processing?", MB_YESNO | MB_ICONQUESTION) == IDYES)
    kestrune::BatchCancelRequested() = true;
}

namespace kestrune {
bool& BatchCancelRequested() {
  static bool requested = false;
  return requested;
}
}  // namespace kestrune
