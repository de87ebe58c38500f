// The idle pass: which deferred work runs in one pass, in which order, and which flags it leaves for a
// later pass.
#include "app/workspace/IdlePass.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace kestrune;

namespace {

// Records every piece of work the pass does; its state answers are fields.
struct Recorder : IdleWork {
  // Every work call appends one fixed string here in call order, and each test compares the whole
  // vector, so the order of calls and the absence of later work are both checked.
  std::vector<std::string> done;
  // The defaults describe an idle window with no command running and a photo shown; with empty
  // flags, a pass over these answers records nothing.
  bool noCommand = true, loading = false, photo = false, gridPhotos = false, cropDown = false, imageShown = true,
       slideShow = false, screenSaver = false, folder = false, thumbScan = false, wizard = false, gridRepaint = false;

  bool NoCommandRunning() override { return noCommand; }
  bool Loading() override { return loading; }
  bool PhotoCurrent() override { return photo; }
  bool GridHasPhotos() override { return gridPhotos; }
  bool CropOrRedEyeDown() override { return cropDown; }
  bool ImageShown() override { return imageShown; }
  bool SlideShowRunning() override { return slideShow; }
  bool ScreenSaverInWindow() override { return screenSaver; }
  bool FolderOpen() override { return folder; }
  bool ThumbScanExists() override { return thumbScan; }
  bool AnyWizardExists() override { return wizard; }
  // std::exchange hands back the pending request and clears it in one step, so a request is seen
  // by one pass only, and the next pass finds nothing to repaint.
  bool TakeGridRepaintRequest() override { return std::exchange(gridRepaint, false); }

  void EndApplication() override { done.push_back("end"); }
  void RepaintGrid() override { done.push_back("repaint grid"); }
  void LaunchCamera(const std::string& source) override { done.push_back("camera " + source); }
  void RefreshAddressList(int which, int index) override {
    done.push_back("addresses " + std::to_string(which) + ":" + std::to_string(index));
  }
  void ShowSelectedPhoto() override { done.push_back("show photo"); }
  void RedrawMask() override { done.push_back("mask"); }
  void OpenFolder() override { done.push_back("open folder"); }
  void SelectionChange() override { done.push_back("selection"); }
  void SwitchFullScreen() override { done.push_back("full screen"); }
  void DeletePhotos() override { done.push_back("delete"); }
  void UpdateGrid() override { done.push_back("update grid"); }
  void CloseWindow() override { done.push_back("close"); }
  void ShowOrderConfirmation(std::int64_t id) override { done.push_back("order " + std::to_string(id)); }
  // The three wizard flags become one letter each, or a dash when false; {true, false, true} gives
  // "end transaction U-B".
  void EndTransaction(const std::array<bool, 3>& w) override {
    done.push_back(std::string("end transaction ") + (w[0] ? "U" : "-") + (w[1] ? "S" : "-") + (w[2] ? "B" : "-"));
  }
  // This is the only work that writes the caller's done flag, and it sets it to false;
  // TheScreenSaverAloneHearsTheDoneFlag depends on this.
  void ScreenSaverIdle(bool& d) override {
    done.push_back("screen saver");
    d = false;
  }
  void EditAddress(const std::string& text) override { done.push_back("address " + text); }
  void PreCacheMainGrid() override { done.push_back("pre-cache"); }
  void PreCacheThumbScan() override { done.push_back("pre-cache scan"); }
  void ShowUploadComplete() override { done.push_back("upload complete"); }
  void ShowShareComplete() override { done.push_back("share complete"); }
};

// A row of the table: set prepares the fresh flags and the recorder before the single pass, and
// expected is the exact log that pass must leave.
struct PassCase {
  const char* what;
  std::function<void(IdleFlags&, Recorder&)> set;
  std::vector<std::string> expected;
};

// Gives gtest the row's description to print for a failing parameter, in place of a dump of the
// struct's bytes.
void PrintTo(const PassCase& c, std::ostream* os) { *os << c.what; }

class IdleOrder : public ::testing::TestWithParam<PassCase> {};

// One pass over fresh flags. Each row sets some work that must not run, so an entry missing from
// expected shows where the pass stopped or what it held back.
TEST_P(IdleOrder, DoesTheFirstPendingWorkInItsOrder) {
  const PassCase& c = GetParam();
  IdleFlags flags;
  Recorder work;
  c.set(flags, work);
  // Starts as true so the pass can be seen to clear it, although no row checks it.
  bool done = true;
  RunIdlePass(flags, work, done);
  EXPECT_EQ(work.done, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, IdleOrder,
    ::testing::Values(
        PassCase{"ending the program comes before everything", [](IdleFlags& f, Recorder& w) {
                   // The grid repaint and the close request are also pending, yet only "end" runs:
                   // termination comes before both and ends the pass.
                   f.terminateRequested = true;
                   w.gridRepaint = true;
                   f.closeRequested = true;
                 }, {"end"}},
        PassCase{"a grid repaint ends the pass", [](IdleFlags& f, Recorder& w) {
                   // The pending camera source is left alone because the repaint ends the pass.
                   w.gridRepaint = true;
                   f.pendingCameraSource = "E";
                 }, {"repaint grid"}},
        PassCase{"a camera hand-over goes when no command runs", [](IdleFlags& f, Recorder&) {
                   f.pendingCameraSource = "E";
                   // setupDone would otherwise show the first photo; only the camera runs, and
                   // ClearsWhatItConsumes shows that the hand-over clears it.
                   f.setupDone = true;
                 }, {"camera E"}},
        PassCase{"a camera hand-over waits while a command runs", [](IdleFlags& f, Recorder& w) {
                   f.pendingCameraSource = "E";
                   // With a command running the camera waits. The open folder still brings the
                   // main-grid pre-cache, which shows that the pass went on to its quiet end.
                   w.noCommand = false;
                   w.folder = true;
                 }, {"pre-cache"}},
        PassCase{"address lists, the first photo and the mask go on to the open folder",
                 [](IdleFlags& f, Recorder& w) {
                   // Element i of the pair becomes the list number and its value the index, so {2,
                   // 0} logs "addresses 0:2" and then "addresses 1:0". The selection change never
                   // runs because opening the folder ends the pass.
                   f.addressRefreshIndex = {2, 0};
                   f.setupDone = true;
                   w.gridPhotos = true;
                   f.maskUpdate = true;
                   w.cropDown = true;
                   f.openFolder = true;
                   f.selectionChange = true;
                 }, {"addresses 0:2", "addresses 1:0", "show photo", "mask", "open folder"}},
        PassCase{"the open folder waits for a load; the selection change goes", [](IdleFlags& f, Recorder& w) {
                   f.openFolder = true;
                   // While a load runs the open folder is skipped. The selection change then runs
                   // and ends the pass, so the close request is not reached.
                   w.loading = true;
                   f.selectionChange = true;
                   f.closeRequested = true;
                 }, {"selection"}},
        PassCase{"full screen, delete and grid update go on to closing", [](IdleFlags& f, Recorder& w) {
                   f.fullScreen = true;
                   f.deferredDelete = true;
                   f.gridUpdate = true;
                   f.closeRequested = true;
                   // The folder is open and showPhoto is set, yet neither "show photo" nor
                   // "pre-cache" appears: closing ends the pass.
                   f.showPhoto = true;
                   w.folder = true;
                 }, {"full screen", "delete", "update grid", "close"}},
        PassCase{"a deferred delete waits until the photo is shown", [](IdleFlags& f, Recorder& w) {
                   f.deferredDelete = true;
                   // With no image shown the delete is held back, and nothing after it runs
                   // either.
                   w.imageShown = false;
                 }, {}},
        PassCase{"service results come in their order; a rotation release ends the pass",
                 [](IdleFlags& f, Recorder& w) {
                   f.showPhoto = true;
                   f.submittedOrderId = 42;
                   f.transactionEnded = true;
                   f.wizardFlags = {true, false, true};
                   // The rotation release ends the pass after the transaction, so the open folder
                   // brings no pre-cache.
                   f.rotationRelease = true;
                   w.folder = true;
                 }, {"show photo", "order 42", "end transaction U-B"}},
        PassCase{"the show-photo flag waits during a slide show", [](IdleFlags& f, Recorder& w) {
                   f.showPhoto = true;
                   // During a slide show the show-photo flag is held back and nothing is recorded.
                   w.slideShow = true;
                 }, {}},
        PassCase{"the quiet pass: screen saver, address, pre-caching, completions", [](IdleFlags& f, Recorder& w) {
                   w.screenSaver = true;
                   f.pendingAddress = "Ann";
                   w.folder = true;
                   // With a thumbnail scan present and its pre-cache flag set, the log shows
                   // "pre-cache scan" and not the main-grid "pre-cache", although a folder is
                   // open.
                   w.thumbScan = true;
                   f.thumbScanPreCache = true;
                   f.uploadComplete = true;
                   f.shareComplete = true;
                 }, {"screen saver", "address Ann", "pre-cache scan", "upload complete", "share complete"}},
        PassCase{"completions wait while a wizard exists", [](IdleFlags& f, Recorder& w) {
                   // While a wizard exists the upload completion is held back, but the main-grid
                   // pre-cache before it still runs.
                   w.wizard = true;
                   w.folder = true;
                   f.uploadComplete = true;
                 }, {"pre-cache"}}));

// Two passes over the same flags: the first stops after the selection change and leaves
// closeRequested set, the second closes and clears it. The log collects both passes.
TEST(IdlePass, AFlagTheWorkDidNotReachStaysForTheNextPass) {
  IdleFlags flags;
  Recorder work;
  flags.selectionChange = true;
  flags.closeRequested = true;
  bool done = true;
  RunIdlePass(flags, work, done);
  EXPECT_TRUE(flags.closeRequested);
  RunIdlePass(flags, work, done);
  EXPECT_EQ(work.done, (std::vector<std::string>{"selection", "close"}));
  EXPECT_FALSE(flags.closeRequested);
}

// With the defaults nothing touches done. Once a screen saver is in the window, the recorder's
// ScreenSaverIdle clears it.
TEST(IdlePass, TheScreenSaverAloneHearsTheDoneFlag) {
  IdleFlags flags;
  Recorder work;
  bool done = true;
  RunIdlePass(flags, work, done);
  EXPECT_TRUE(done);
  work.screenSaver = true;
  RunIdlePass(flags, work, done);
  EXPECT_FALSE(done);
}

// Each step feeds a consumed flag to one pass and then checks that the pass reset it.
TEST(IdlePass, ClearsWhatItConsumes) {
  IdleFlags flags;
  Recorder work;
  flags.pendingCameraSource = "F";
  flags.setupDone = true;
  flags.submittedOrderId = -3;  // no order: it stays as it is
  bool done = true;
  RunIdlePass(flags, work, done);
  // The camera source is emptied once it is handed over, so a later pass does not launch the
  // camera again.
  EXPECT_TRUE(flags.pendingCameraSource.empty());
  EXPECT_FALSE(flags.setupDone);  // a hand-over skips showing the first photo
  RunIdlePass(flags, work, done);
  // The negative id is left as it was after a pass, not reset.
  EXPECT_EQ(flags.submittedOrderId.load(), -3);
  // Ending a transaction consumes both the transaction flag and the wizard flags; all three flags
  // read false afterwards.
  flags.transactionEnded = true;
  flags.wizardFlags = {true, true, true};
  RunIdlePass(flags, work, done);
  EXPECT_EQ(flags.wizardFlags, (std::array<bool, 3>{}));
}

}  // namespace
