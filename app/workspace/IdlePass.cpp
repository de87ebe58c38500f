// The main window's idle pass.
#include "app/workspace/IdlePass.h"

#include "app/TraceLog.h"

#include <exception>

namespace kestrune {

// Each early return ends the pass after one kind of heavy work, so the items below wait for a
// later pass.
void RunIdlePass(IdleFlags& f, IdleWork& w, bool& done) {
  if (f.terminateRequested) {
    f.terminateRequested = false;
    w.EndApplication();
    return;
  }
  if (w.TakeGridRepaintRequest()) {
    w.RepaintGrid();
    return;
  }
  // A camera hand-over waits while a command or modal dialog runs.
  if (!f.pendingCameraSource.empty() && w.NoCommandRunning()) {
    // Clearing setupDone skips showing a photo after set-up once the camera has been launched.
    f.setupDone = false;
    const std::string source = std::move(f.pendingCameraSource);
    // The moved-from string is cleared explicitly because its contents after the move are
    // unspecified.
    f.pendingCameraSource.clear();
    w.LaunchCamera(source);
    return;
  }
  for (int which = 0; which < 2; ++which) {
    const int index = f.addressRefreshIndex[static_cast<size_t>(which)];
    if (index < 0) continue;
    // The slot is reset before the refresh, so a refresh that throws is logged and not retried on
    // every pass.
    f.addressRefreshIndex[static_cast<size_t>(which)] = -1;
    try {
      w.RefreshAddressList(which, index);
    } catch (const std::exception& e) {
      WriteLog("doidle", std::string("address list refresh: ") + e.what());
    }
  }
  if (f.setupDone) {
    f.setupDone = false;
    if (!w.PhotoCurrent() && w.GridHasPhotos()) w.ShowSelectedPhoto();
  }
  if (f.maskUpdate) {
    f.maskUpdate = false;
    if (w.CropOrRedEyeDown()) w.RedrawMask();
  }
  if (f.openFolder && !w.Loading()) {
    f.openFolder = false;
    w.OpenFolder();
    return;
  }
  if (f.selectionChange) {
    f.selectionChange = false;
    w.SelectionChange();
    return;
  }
  if (f.fullScreen && !w.Loading()) {
    f.fullScreen = false;
    w.SwitchFullScreen();
  }
  if (f.deferredDelete && w.ImageShown()) {
    f.deferredDelete = false;
    w.DeletePhotos();
  }
  // gridUpdate is cleared only after UpdateGrid returns, so it stays set if UpdateGrid throws.
  if (f.gridUpdate) {
    w.UpdateGrid();
    f.gridUpdate = false;
  }
  // exchange reads and clears in one step, so a request set by another thread between the test and
  // the clear is not lost.
  if (f.closeRequested.exchange(false)) {
    w.CloseWindow();
    return;
  }
  if (f.showPhoto && !w.Loading() && !w.SlideShowRunning()) {
    f.showPhoto = false;
    w.ShowSelectedPhoto();
  }
  // exchange(0) hands over the order id and clears it in one step.
  if (f.submittedOrderId.load() > 0) w.ShowOrderConfirmation(f.submittedOrderId.exchange(0));
  if (f.transactionEnded) {
    f.transactionEnded = false;
    w.EndTransaction(f.wizardFlags);
    f.wizardFlags = {};
  }
  // Ending the rotation clears both flags and ends the pass.
  if (f.rotationRelease) {
    f.rotationRelease = false;
    f.rotationBusy = false;
    return;
  }
  const bool screenSaver = w.ScreenSaverInWindow();
  if (screenSaver) w.ScreenSaverIdle(done);
  if (!f.pendingAddress.empty()) {
    const std::string text = std::move(f.pendingAddress);
    f.pendingAddress.clear();
    w.EditAddress(text);
  }
  // The main grid is pre-cached only when the screen saver is not running in the window.
  if (!screenSaver && w.FolderOpen()) w.PreCacheMainGrid();
  if (w.ThumbScanExists() && f.thumbScanPreCache) w.PreCacheThumbScan();
  // The completion flags stay set while any wizard exists, so the message waits for a later pass.
  if (!w.AnyWizardExists()) {
    if (f.uploadComplete.exchange(false)) w.ShowUploadComplete();
    if (f.shareComplete.exchange(false)) w.ShowShareComplete();
  }
}

}  // namespace kestrune
