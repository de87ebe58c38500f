// The start-up picture.
#include "app/workspace/Splash.h"

#include "app/resources/ResourceIds.h"
#include "app/workspace/MainForm.h"
#include "app/workspace/ResourcePictures.h"
#include "app/workspace/StringProperties.h"
#include "kit/forms/Application.h"

using namespace kit::forms;

TfrmSplash* frmSplash = nullptr;

TfrmSplash::TfrmSplash(Component* owner) : Form(owner) {
  SetName("frmSplash");
  SetBorderStyle(bsNone);
  SetFormStyle(fsStayOnTop);
  SetPosition(poScreenCenter);
  SetColor(clWhite);
  // A resource caption: LoadStringProperties below replaces it with string 16000.
  SetCaption("#16000");
  SetClientWidth(500);
  SetClientHeight(359);
  ProgramIcon.SetAlign(alTop);
  ProgramIcon.SetAutoSize(true);
  ProgramIcon.SetCenter(true);
  ProgramIcon.SetStretch(true);
  OnShow = [this] { FormShow(); };
  kestrune::LoadStringProperties(*this);
  kestrune::LoadJPEGFromRes(kestrune::res::kSplashPicture, ProgramIcon);
}

// Fits the width to the loaded picture. The height follows the picture only while the program is
// starting up.
void TfrmSplash::FormShow() {
  const Bitmap& picture = ProgramIcon.Picture();
  if (picture.Empty()) return;
  SetClientWidth(picture.Width());
  if (TfrmMain::StartingUp()) SetClientHeight(picture.Height());
}

namespace kestrune {
void FreeSplash() noexcept {
  Guarded("FreeSplash", [] {
    // The pointer is cleared before Hide and Destroy, so a second call returns at once and nothing
    // reads frmSplash while the form is going away.
    if (!frmSplash) return;
    TfrmSplash* splash = frmSplash;
    frmSplash = nullptr;
    splash->Hide();
    App().Destroy(*splash);
  });
}
}  // namespace kestrune
