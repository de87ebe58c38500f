// Entry points of the main window whose work belongs to parts of the program that are not here yet: the
// thumbnail grids, the photo view and its editing, the folder and photo lists, file operations, the
// service client with its wizards, the address book, the camera wizard and the slide show and screen
// saver. Each does nothing until its part replaces it; none pretends to have done its work.
#include "app/workspace/MainForm.h"

bool TfrmMain::ScreenSaverInWindow() { return false; }
bool TfrmMain::ThumbScanExists() { return false; }
bool TfrmMain::AnyWizardExists() { return false; }
bool TfrmMain::TakeGridRepaintRequest() { return false; }
void TfrmMain::RepaintGrid() {}
void TfrmMain::RefreshAddressList(int, int) {}
void TfrmMain::ShowSelectedPhoto() {}
void TfrmMain::RedrawMask() {}
void TfrmMain::OpenFolder() {}
void TfrmMain::SelectionChange() {}
void TfrmMain::SwitchFullScreen() {}
void TfrmMain::DeletePhotos() {}
void TfrmMain::UpdateGrid() {}
void TfrmMain::ShowOrderConfirmation(std::int64_t) {}
void TfrmMain::EndTransaction(const std::array<bool, 3>&) {}
void TfrmMain::ScreenSaverIdle(bool&) {}
void TfrmMain::EditAddress(const std::string&) {}
void TfrmMain::PreCacheMainGrid() {}
void TfrmMain::PreCacheThumbScan() {}
void TfrmMain::ShowUploadComplete() {}
void TfrmMain::ShowShareComplete() {}
void TfrmMain::directshow(const std::string&) {}
void TfrmMain::pgcModesChange() {}
void TfrmMain::RunScreenSaverInWindow() {}
void TfrmMain::PendingCommand(int) {}
