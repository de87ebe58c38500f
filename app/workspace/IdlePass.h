// The main window's idle pass: deferred work that commands, timers and the communications callback only
// flag, done on the interface thread when the message queue has emptied, at most one kind of heavy work
// per pass, in a fixed order of priority that begins with ending the program.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

namespace kestrune {

// The flags the idle pass consumes. Those the communications callback sets from its threads are atomic.
struct IdleFlags {
  bool terminateRequested = false;        // the uninstall clean-up
  std::string pendingCameraSource;        // drive letter or folder for the camera wizard
  bool setupDone = false;                 // the set-up has completed; the first pass after it shows a photo
  std::array<int, 2> addressRefreshIndex{-1, -1};  // address selection dialog, share wizard; -1 when none
  bool maskUpdate = false;
  bool openFolder = false;
  bool selectionChange = false;
  bool fullScreen = false;
  bool deferredDelete = false;
  bool gridUpdate = false;
  std::atomic<bool> closeRequested{false};
  bool showPhoto = false;
  std::atomic<std::int64_t> submittedOrderId{0};
  bool transactionEnded = false;
  std::array<bool, 3> wizardFlags{};      // upload, share, buy: which wizards to free
  bool rotationBusy = false;
  bool rotationRelease = false;
  std::atomic<bool> uploadComplete{false};
  std::atomic<bool> shareComplete{false};
  std::string pendingAddress;
  bool thumbScanPreCache = false;         // the thumbnail-scan window's thumbnails are to be pre-cached
};

// What the pass asks of the window and does through it.
class IdleWork {
 public:
  virtual ~IdleWork() = default;

  // State read by the pass.
  virtual bool NoCommandRunning() = 0;    // the keyboard preview is on: no command or modal dialog runs
  virtual bool Loading() = 0;             // a photo is being loaded
  virtual bool PhotoCurrent() = 0;
  virtual bool GridHasPhotos() = 0;
  virtual bool CropOrRedEyeDown() = 0;
  virtual bool ImageShown() = 0;          // the photo view's image-shown flag
  virtual bool SlideShowRunning() = 0;
  virtual bool ScreenSaverInWindow() = 0;
  virtual bool FolderOpen() = 0;
  virtual bool ThumbScanExists() = 0;
  virtual bool AnyWizardExists() = 0;
  // The main grid's own repaint request: true once when it was set, which clears it.
  virtual bool TakeGridRepaintRequest() = 0;

  // Work done by the pass.
  virtual void EndApplication() = 0;      // shows "Closing..." and ends the application
  virtual void RepaintGrid() = 0;
  virtual void LaunchCamera(const std::string& source) = 0;
  virtual void RefreshAddressList(int which, int index) = 0;
  virtual void ShowSelectedPhoto() = 0;
  virtual void RedrawMask() = 0;
  virtual void OpenFolder() = 0;
  virtual void SelectionChange() = 0;
  virtual void SwitchFullScreen() = 0;
  virtual void DeletePhotos() = 0;
  virtual void UpdateGrid() = 0;
  virtual void CloseWindow() = 0;
  virtual void ShowOrderConfirmation(std::int64_t orderId) = 0;
  virtual void EndTransaction(const std::array<bool, 3>& wizardsToFree) = 0;  // sign out, disconnect, free
  virtual void ScreenSaverIdle(bool& done) = 0;
  virtual void EditAddress(const std::string& text) = 0;
  virtual void PreCacheMainGrid() = 0;
  virtual void PreCacheThumbScan() = 0;
  virtual void ShowUploadComplete() = 0;
  virtual void ShowShareComplete() = 0;
};

// One idle pass; done is the application's flag, handed on to the screen saver's idle step only.
void RunIdlePass(IdleFlags& flags, IdleWork& work, bool& done);

}  // namespace kestrune
