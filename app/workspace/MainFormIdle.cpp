// The main window's idle pass and what it asks of the window.
#include "app/workspace/MainForm.h"

#include "app/workspace/PrivateMessages.h"
#include "app/workspace/UserMessage.h"
#include "kit/forms/Application.h"

using namespace kestrune;

// Hands each idle pass to RunIdlePass together with the window's flags and the window itself,
// which answers its questions through the small queries below and carries out its requests. Key
// preview doubles as the test that no command runs.
void TfrmMain::doidle(bool& done) { RunIdlePass(flags_, *this, done); }

bool TfrmMain::NoCommandRunning() { return KeyPreview(); }
bool TfrmMain::Loading() { return loading; }
bool TfrmMain::PhotoCurrent() { return !currentPhoto.empty(); }
bool TfrmMain::GridHasPhotos() { return lbxsource.Count() > 0; }
bool TfrmMain::CropOrRedEyeDown() { return btncrop.Down() || btnredeye.Down(); }
bool TfrmMain::ImageShown() { return imageShown; }
bool TfrmMain::SlideShowRunning() { return slideShowRunning; }
bool TfrmMain::FolderOpen() { return !edtdirectory.Text().empty(); }

void TfrmMain::EndApplication() {
  ShowMessageBox("Closing...", MB_OK | MB_ICONINFORMATION);
  kit::forms::App().Terminate();
}

void TfrmMain::LaunchCamera(const std::string& source) {
  launchText_ = source;
  // The text is kept in launchText_ because only its pointer travels in the posted message, so a
  // second launch before the message is handled replaces what the first one points at.
  PostMessageW(Handle(), WM_LAUNCH_USB, reinterpret_cast<WPARAM>(launchText_.c_str()), 0);
}

void TfrmMain::CloseWindow() { Close(); }
