// The main window against a real (hidden) window: creation, the first-show set-up with a given display
// depth and free space, the hand-over handler, keys through the window, menus, progress and layout.
#include "app/Settings.h"
#include "app/StartArguments.h"
#include "app/TraceLog.h"
#include "app/screensaver/SS_Init.h"
#include "app/workspace/MainForm.h"
#include "app/workspace/ProgressDialog.h"
#include "app/workspace/UserMessage.h"
#include "kit/forms/Application.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit::forms;
using namespace kestrune;

namespace {

// 2^20 bytes, so 60 * MB is 62914560 bytes.
constexpr std::int64_t MB = 1048576;

// Answers every message box with OK and keeps its text.
struct MessageBoxes {
  std::vector<std::string> shown;
  MessageBoxes() {
    SetMessageBoxHook([this](std::string_view text, UINT) {
      shown.emplace_back(text);
      return IDOK;
    });
  }
  ~MessageBoxes() { SetMessageBoxHook(nullptr); }
  // rfind with position 0 only matches at the start, which makes this a prefix test; the check
  // messages go on with numbers after these prefixes.
  bool Any(const std::string& start) const {
    for (const std::string& s : shown)
      if (s.rfind(start, 0) == 0) return true;
    return false;
  }
};

// Replaces the form's display-depth and free-space queries with fixed answers. Probe() is reached
// through the class, not through an instance, so the answers carry over into later tests.
void Probe(int bits, std::int64_t freeBytes) {
  TfrmMain::Probe().screenBitsPerPixel = [bits] { return bits; };
  TfrmMain::Probe().temporaryFolderFreeBytes = [freeBytes] { return freeBytes; };
}

// message is the prefix of the one check message the case expects, and closes says whether the
// start is ended.
struct SetupCase {
  const char* what;
  TStartMode mode;
  int bits;
  std::int64_t freeBytes;
  const char* message;  // the check's message, or null for none
  bool closes;
};

void PrintTo(const SetupCase& c, std::ostream* os) { *os << c.what; }

class Setup : public ::testing::TestWithParam<SetupCase> {};

// Setup is called directly on a new form, so the checks run without showing the window.
TEST_P(Setup, ChecksTheDisplayAndTheDiskOfThePhotoProgram) {
  const SetupCase& c = GetParam();
  OverrideStartArguments({});
  ProgramStartMode() = c.mode;
  Probe(c.bits, c.freeBytes);
  MessageBoxes boxes;
  TfrmMain form(nullptr);
  form.Setup();
  const char* checks[] = {"Windows is currently set to display only 256 colors.", "Kestrune requires a minimum of ",
                          "There is less than "};
  for (const char* check : checks)
    EXPECT_EQ(boxes.Any(check), c.message && std::string(c.message) == check) << c.what << ": " << check;
  // closeRequested is read with load(), while setupDone is compared directly.
  EXPECT_EQ(form.Flags().closeRequested.load(), c.closes) << c.what;
  // A start ended by a check stays "starting up": its closing writes nothing.
  EXPECT_EQ(TfrmMain::StartingUp(), c.closes) << c.what;
  EXPECT_EQ(form.Flags().setupDone, !c.closes) << c.what;
}

// 8 bits per pixel gives the 256-colour message and ends the start, 10 MB of free space ends it
// with the minimum message, and 30 MB only warns. In screen-saver mode neither check runs, even at
// 8 bits with 10 MB free.
INSTANTIATE_TEST_SUITE_P(
    Cases, Setup,
    ::testing::Values(
        SetupCase{"256 colours end the start", TStartMode::_Kestrune, 8, 60 * MB,
                  "Windows is currently set to display only 256 colors.", true},
        SetupCase{"10 MB free end the start", TStartMode::_Kestrune, 32, 10 * MB, "Kestrune requires a minimum of ",
                  true},
        SetupCase{"30 MB free warn and the start goes on", TStartMode::_Kestrune, 32, 30 * MB, "There is less than ",
                  false},
        SetupCase{"60 MB free pass quietly", TStartMode::_Kestrune, 32, 60 * MB, nullptr, false},
        SetupCase{"the checks are the photo program's only", TStartMode::_screensaver, 8, 10 * MB, nullptr, false}));

// Show alone must run the checks: closeRequested is set before any idle pass. The idle pass then
// hides the window.
TEST(Setup, AStartEndedByACheckClosesAtTheNextIdlePassWithoutWritingSettings) {
  OverrideStartArguments({});
  Probe(8, 60 * MB);
  MessageBoxes boxes;
  TfrmMain form(nullptr);
  form.Show();
  ASSERT_TRUE(form.Flags().closeRequested);
  // Removing the value first means that any value found afterwards was written by the closing. The
  // result is not checked because the value may not exist.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorin\\Kestrune", L"WPanel");
  bool done = true;
  form.doidle(done);
  EXPECT_FALSE(form.Visible());
  HKEY key;
  DWORD type, size = 0;
  bool written = false;
  // A query with no data buffer only tests whether the value exists.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorin\\Kestrune", 0, KEY_READ, &key) == ERROR_SUCCESS) {
    written = RegQueryValueExW(key, L"WPanel", nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
    RegCloseKey(key);
  }
  EXPECT_FALSE(written);
}

// Each start must wait at least 1700 ms. The drive argument "h" becomes the pending source "H",
// and a path in place of a letter leaves nothing pending.
TEST(Setup, WaitsForTheSplashAndHandsCameraDrivesOnOnlyWithALetter) {
  Probe(32, 60 * MB);
  MessageBoxes boxes;
  for (auto [argument, pending] : {std::pair{"/usbstg:h", "H"}, std::pair{"/usbstg:..\\x", ""}}) {
    OverrideStartArguments({argument});
    TfrmMain form(nullptr);
    // Set after construction and before Setup, the point at which the argument is turned into a
    // pending source.
    ProgramSettings().UseKRforCamera = true;
    const DWORD start = GetTickCount();
    form.Setup();
    // DWORD subtraction stays correct even if the tick count wraps between the two reads.
    EXPECT_GE(GetTickCount() - start, 1700u);
    EXPECT_EQ(form.Flags().pendingCameraSource, pending) << argument;
  }
}

// The debug buttons follow the /debug argument, while the debug-mode label stays hidden either
// way. The toolbar is as tall as the rotate button plus three times its top offset, for example 24
// + 3 * 4 = 36.
TEST(Creation, DebugButtonsOnlyForADebugStart) {
  for (auto [arguments, visible] : {std::pair{std::vector<std::string>{}, false},
                                    std::pair{std::vector<std::string>{"/debug"}, true}}) {
    OverrideStartArguments(arguments);
    TfrmMain form(nullptr);
    EXPECT_EQ(form.btnClearLog.Visible(), visible);
    EXPECT_EQ(form.btnTestWrite.Visible(), visible);
    EXPECT_FALSE(form.lblDebugMode.Visible());
    EXPECT_EQ(form.pnlToolbar.Height(), form.btnrotate270.Height() + 3 * form.btnrotate270.Top());
    EXPECT_EQ(form.LeftQPanel.MinWidth(), 288);
  }
}

// The screen-saver items of the view menu carry these captions once the form is created.
TEST(Creation, ReplacesTheResourceCaptionsOfTheWholeWindow) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  EXPECT_EQ(form.Popviewmenu.FindItem("mkScreenSaver")->Caption(), "Screen Saver");
  EXPECT_EQ(form.Popviewmenu.FindItem("mkMakeSS")->Caption(), "Add Photos to Screen Saver...");
  EXPECT_EQ(form.Popviewmenu.FindItem("mkSSCollections")->Caption(), "Screen Saver Collections...");
}

// Hand-overs are ignored while cameras are not taken, and the digit "1" is refused as no letter.
// The switch is matched without regard to case and the letter is upper-cased, so "/USBSTG:e" gives
// "E", with no message box.
TEST(HandOver, ACameraDriveBecomesThePendingSourceWhenThePhotoProgramTakesCameras) {
  OverrideStartArguments({});
  MessageBoxes boxes;
  TfrmMain form(nullptr);
  ProgramSettings().UseKRforCamera = false;
  form.OneInstance1InstanceStarted({"/usbstg:E"});
  EXPECT_EQ(form.Flags().pendingCameraSource, "");
  ProgramSettings().UseKRforCamera = true;
  form.OneInstance1InstanceStarted({"/usbstg:1"});
  EXPECT_EQ(form.Flags().pendingCameraSource, "");
  form.OneInstance1InstanceStarted({"/USBSTG:e"});
  EXPECT_EQ(form.Flags().pendingCameraSource, "E");
  EXPECT_TRUE(boxes.shown.empty());
}

// Sets the thread's modifier keys as a user holding them would.
void HoldModifiers(bool alt, bool ctrl, bool shift) {
  BYTE state[256];
  GetKeyboardState(state);
  state[VK_MENU] = alt ? 0x80 : 0;
  state[VK_CONTROL] = ctrl ? 0x80 : 0;
  state[VK_SHIFT] = shift ? 0x80 : 0;
  SetKeyboardState(state);
}

// While key preparation is on, Alt+Ctrl+Shift+L must not switch debug mode on; it does once
// preparation ends. The lParam 0xE0000001 means a repeat count of 1, Alt held, key previously down
// and being released.
TEST(Keys, ReachTheTableThroughTheWindowOnlyWhileNoCommandRuns) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  SetDebugMode(false);
  HoldModifiers(true, true, true);
  form.Keypreparation(false);
  PostMessageW(form.BtnOpenFolder.Handle(), WM_SYSKEYUP, 'L', 0xE0000001);
  App().ProcessMessages();
  EXPECT_FALSE(IsDebugMode());
  form.endKeypreparation();
  PostMessageW(form.BtnOpenFolder.Handle(), WM_SYSKEYUP, 'L', 0xE0000001);
  App().ProcessMessages();
  EXPECT_TRUE(IsDebugMode());
  // Clears the held keys so later tests do not inherit them.
  HoldModifiers(false, false, false);
}

// The first Escape releases only the crop button and the second releases the full-screen button.
// The lParam 0xC0000001 is a release without Alt.
TEST(Keys, EscapeReleasesTheCropButtonFirst) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  HoldModifiers(false, false, false);
  form.btncrop.SetDown(true);
  form.fullscreenbtn.SetDown(true);
  PostMessageW(form.BtnOpenFolder.Handle(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  App().ProcessMessages();
  EXPECT_FALSE(form.btncrop.Down());
  EXPECT_TRUE(form.fullscreenbtn.Down());
  PostMessageW(form.BtnOpenFolder.Handle(), WM_KEYUP, VK_ESCAPE, 0xC0000001);
  App().ProcessMessages();
  EXPECT_FALSE(form.fullscreenbtn.Down());
  EXPECT_TRUE(form.Flags().fullScreen);  // the idle pass switches full screen to the button
}

// Setting 2 checks the 5x7 item in both the photo menu and the crop-ratio menu and clears 4x6.
// Crop stays disabled with no photo shown.
TEST(Menus, ThePhotoMenuFollowsTheCropProportionSetting) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  ProgramSettings().AspectRatioSetting = 2;
  form.popPhotoMenuPopup();
  EXPECT_TRUE(form.popPhotoMenu.FindItem("mkTrim5x7PhotoRatio")->Checked());
  EXPECT_TRUE(form.popCropRatio.FindItem("mk5x7")->Checked());
  EXPECT_FALSE(form.popCropRatio.FindItem("mk4x6")->Checked());
  EXPECT_FALSE(form.popPhotoMenu.FindItem("mkCrop")->Enabled());  // no photo shown
  // Two entries, one of which the edit menu's rules count as checked, so both select all and
  // deselect all become enabled.
  form.lbxsource.SetItems({"C:\\a.jpg", ";C:\\b.jpg"});
  form.MenuImageClick();
  form.mnuEditClick();
  EXPECT_TRUE(form.Popeditmenu.FindItem("mkSelectAll")->Enabled());
  EXPECT_TRUE(form.Popeditmenu.FindItem("mkDeselectall")->Enabled());  // one photo is checked
}

// The service pages add their page path and the source id as a query to the configured site, while
// the maker's page is one fixed address that takes neither setting.
TEST(WebLinks, OpenTheServicePagesWithTheSourceIdAndTheMakersPage) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  ProgramSettings().ZelvoWebSite = "https://www.zelvo.example";
  ProgramSettings().SourceID = "4711";
  EXPECT_EQ(form.WebAddressOf(cmZelvoWebSite), "https://www.zelvo.example/Welcome.jsp?sourceid=4711");
  EXPECT_EQ(form.WebAddressOf(cmZelvoSupport), "https://www.zelvo.example/HelpClient3.jsp?sourceid=4711");
  EXPECT_EQ(form.WebAddressOf(cmQuorinWebSite), "http://www.quorin.example/krindex.html");
}

// Looks among the form's own components, so null means no dialog is open.
TdlgProgress* ProgressOf(TfrmMain& form) {
  for (Component* c : form.Components())
    if (auto* dialog = dynamic_cast<TdlgProgress*>(c)) return dialog;
  return nullptr;
}

// A total of 0 opens no dialog. 1 of 4 gives 25 and 3 of 4 gives 75. The later caption "SAME"
// leaves the first caption in place while the message text changes. With the setting off, the load
// bar shows the percentage in place of a dialog.
TEST(Progress, TheDialogFollowsTheSettingAndTotalZeroDoesNothing) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  ProgramSettings().ShowDlgProgress = true;
  form.showprogress(true, true, "Rotating Photos", "Rotating a.jpg", 0, 0);
  EXPECT_EQ(ProgressOf(form), nullptr);
  form.showprogress(true, true, "Rotating Photos", "Rotating a.jpg", 4, 1);
  TdlgProgress* dialog = ProgressOf(form);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Caption(), "Rotating Photos");
  EXPECT_EQ(dialog->Gauge.Progress(), 25);
  form.showprogress(true, true, "SAME", "Rotating b.jpg", 4, 3);
  EXPECT_EQ(dialog->Caption(), "Rotating Photos");
  EXPECT_EQ(dialog->lblmessage.Caption(), "Rotating b.jpg");
  EXPECT_EQ(dialog->Gauge.Progress(), 75);
  EXPECT_FALSE(form.pbrLoad.Visible());
  form.hideprogress();
  EXPECT_EQ(ProgressOf(form), nullptr);
  ProgramSettings().ShowDlgProgress = false;
  form.showprogress(true, true, "Rotating Photos", "Rotating a.jpg", 4, 1);
  EXPECT_EQ(ProgressOf(form), nullptr);
  EXPECT_EQ(form.pbrLoad.Progress(), 25);
}

// In full screen the client area starts at the screen's origin, covers the whole screen and hides
// both panels. Leaving full screen restores the exact earlier bounds.
TEST(Layout, FullScreenGivesTheClientTheWholeScreenAndBack) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  form.Show();
  const Bounds before = form.BoundsRect();
  form.SetWindowFS(true);
  POINT origin{0, 0};
  ClientToScreen(form.Handle(), &origin);
  EXPECT_EQ(origin.x, 0);
  EXPECT_EQ(origin.y, 0);
  EXPECT_EQ(form.ClientWidth(), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(form.ClientHeight(), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_FALSE(form.pnlMenu.Visible());
  EXPECT_FALSE(form.pnlToolbar.Visible());
  form.SetWindowFS(false);
  EXPECT_EQ(form.BoundsRect(), before);
  EXPECT_TRUE(form.pnlMenu.Visible());
  EXPECT_TRUE(form.pnlToolbar.Visible());
}

// At a client width of 900, the zoom area's right edge meets the toolbar's client edge, and the
// apply toolbar takes the zoom area's left edge and width.
TEST(Layout, TheZoomAreaReachesTheToolBarsRightEdge) {
  OverrideStartArguments({});
  TfrmMain form(nullptr);
  form.SetClientWidth(900);
  EXPECT_EQ(form.pnlZoom.Left() + form.pnlZoom.Width(), form.pnlToolbar.ClientWidth());
  EXPECT_EQ(form.pnlApplyToolbar.Width(), form.pnlZoom.Width());
  EXPECT_EQ(form.pnlApplyToolbar.Left(), form.pnlZoom.Left());
}

}  // namespace
