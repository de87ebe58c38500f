// The main window's first-show set-up, the hand-over of a second start, the JPEG association and the
// uninstall clean-up.
#include "app/workspace/MainForm.h"

#include "app/AppFolders.h"
#include "app/Identity.h"
#include "app/ResourceStrings.h"
#include "app/Settings.h"
#include "app/StartArguments.h"
#include "app/TraceLog.h"
#include "app/screensaver/SS_Init.h"
#include "app/workspace/HandOver.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/Qroutine.h"
#include "app/workspace/Splash.h"
#include "app/workspace/StartChecks.h"
#include "app/workspace/UserMessage.h"
#include "kit/forms/Application.h"
#include "kit/forms/Wait.h"

#include <exception>

using namespace kit::forms;
using namespace kestrune;

namespace {

// Runs start-up when the window first shows. The uninstall switch cleans up and ends the start.
// Otherwise Setup hooks idle and restore, honours a reset request, reads the settings, places the
// window, holds the splash for at least kSplashMilliseconds, acts on the command-line argument and
// checks the display and disk. Each stage has its own try, so a failed placement still lets the
// start go on; failures are logged and shown as resource messages. A second start hands its
// parameters to OneInstance1InstanceStarted, and Uninstall removes the JPEG association only when
// it belongs to this program.
constexpr DWORD kSplashMilliseconds = 1750;

void ShowResourceMessage(unsigned id, UINT type) { ShowMessageBox(LoadStrFromRes(id), type); }

// Deletes the settings key at a reset request, then marks the reset done (a second try when that fails).
void ResetWhenAsked(const std::string& appName, bool resetArgument) {
  // Runs when either the stored request or the /RESET switch asks for a reset. A failed mark gets
  // a warning and one more write, whose result is not checked.
  if (!ReadResetRequest(appName) && !resetArgument) return;
  ResetRegistry(appName);
  if (!WriteResetDone(appName)) {
    ShowResourceMessage(res::MainResetFailed, MB_OK | MB_ICONWARNING);
    WriteResetDone(appName);
  }
}

}  // namespace

void TfrmMain::Setup() {
  // Switches are compared upper-cased, so /reset and /RESET are the same switch.
  const std::string first = ParamStr(1), second = ParamStr(2);
  const std::string firstUpper = UpperText(first);
  if (firstUpper == "/UNINSTALL") {
    // The clean-up deleted the settings: the start ends here, so nothing writes them again.
    startingUp_ = true;
    Uninstall();
    FreeSplash();
    App().Terminate();
    return;
  }
  const DWORD splashStart = GetTickCount();
  try {
    App().OnIdle = [this](bool& done) { doidle(done); };
    App().OnRestore = [this] { ApplicationRestore(); };
    App().SetHintPause(750);
    App().SetHintHidePause(7500);
    loading = false;
    cancelLoading = false;
    noImage = true;
    imageShown = true;
    flags_.showPhoto = false;
    deleteLater_.clear();

    const std::string appName = CurrentIdentity().appName;
    ResetWhenAsked(appName, firstUpper == "/RESET");
    GeneralSettings& settings = ProgramSettings();
    const SettingsReadResult read = ReadSettings(settings, CurrentSettingsContext(firstUpper == "/DEBUG"));
    // The status value itself serves as the resource string id, so each non-Ok status has its own
    // message.
    if (read.status != SettingsStatus::Ok)
      ShowResourceMessage(static_cast<unsigned>(read.status), MB_OK | MB_ICONWARNING);
    for (const std::string& notice : read.debugNotices) ShowMessageBox(notice, MB_OK | MB_ICONINFORMATION);

    try {
      // Stored sizes of 50 or less count as unset and keep the design size; the position is
      // applied as stored.
      if (settings.SPHeight > 50) SetHeight(settings.SPHeight);
      if (settings.SPWidth > 50) SetWidth(settings.SPWidth);
      SetLeft(settings.SPLeft);
      SetTop(settings.SPTop);
      if (settings.WPanel > 0) LeftQPanel.SetWidth(settings.WPanel);
      if (settings.SPMax) SetWindowState(wsMaximized);
      referenceWidth_ = LeftQPanel.Width();
    } catch (const std::exception& e) {
      WriteLog("Setup", e.what());
      ShowResourceMessage(res::MainPlacementFailed, MB_OK | MB_ICONWARNING);
    }

    try {
      // Posted messages and input wait; a message another thread sends is still served meanwhile.
      if (const DWORD passed = GetTickCount() - splashStart; passed < kSplashMilliseconds)
        WaitServingSentMessages({}, kSplashMilliseconds - passed);
      // The DWORD subtraction also holds across a tick-count wrap. If settings took 500 ms, the
      // wait is 1250 ms; past 1750 ms there is no wait.
      FreeSplash();
      if (UpperText(second) == "/MEM") SetMemoryTrace(true);
      std::string argument = first;
      if (firstUpper == "/DEBUG") {
        SetDebugMode(true);
        argument.clear();
      } else if (firstUpper == "/RESET") {
        argument.clear();
      }
      // With no argument, or only /DEBUG or /RESET, pgcModesChange runs. An existing file is
      // shown, and anything else is tried as a camera hand-over.
      if (argument.empty())
        pgcModesChange();
      else if (FileExistsSafe(argument))
        directshow(argument);
      else
        USBParameter(UpperText(argument));
      // Only the main start mode checks the display depth and the free temporary space. A check
      // that ends the start sets closeRequested and returns past the lines that clear startingUp_,
      // set the focus and set setupDone.
      if (ProgramStartMode() == TStartMode::_Kestrune) {
        const StartCheckResult check =
            CheckDisplayAndDisk(Probe().screenBitsPerPixel(), Probe().temporaryFolderFreeBytes());
        if (!check.message.empty()) ShowMessageBox(check.message, MB_OK | MB_ICONINFORMATION);
        if (check.endsStart()) {
          flags_.closeRequested = true;
          return;
        }
      }
    } catch (const std::exception& e) {
      WriteLog("Setup", e.what());
      ShowResourceMessage(res::MainStartUpFailed, MB_OK | MB_ICONWARNING);
    }
  } catch (const std::exception& e) {
    WriteLog("Setup", e.what());
    ShowResourceMessage(res::MainSetUpFailed, MB_OK | MB_ICONWARNING);
  }
  // The main grid takes the focus here once it is part of the window; its area has it meanwhile.
  startingUp_ = false;
  SetActiveControl(&pnlGrid);
  flags_.setupDone = true;
}

// Returns whether the argument is a camera hand-over at all, even when no drive is taken; a drive
// is queued in flags_ only when the settings allow camera use.
bool TfrmMain::USBParameter(const std::string& argument) {
  if (!IsCameraHandOver(argument)) return false;
  // Only a single drive letter is taken from outside; anything else after the switch is dropped.
  if (const char drive = CameraDriveOf(argument); drive && ProgramSettings().UseKRforCamera)
    flags_.pendingCameraSource = std::string(1, drive);
  return true;
}

void TfrmMain::ApplicationRestore() {
  // The upload progress dialog comes to the front here once the service client has one.
}

// Only the file-existence test is supplied to DecideHandOver. The camera case passes parameters[0]
// on, so DecideHandOver must choose it only when there is at least one parameter.
void TfrmMain::OneInstance1InstanceStarted(const std::vector<std::string>& parameters) {
  try {
    const HandOverDecision decision = DecideHandOver(parameters, [](const std::string& f) { return FileExistsSafe(f); });
    switch (decision.action) {
      case HandOverAction::CameraDrive:
        USBParameter(parameters[0]);
        break;
      case HandOverAction::ShowFile:
        directshow(decision.argument);
        break;
      case HandOverAction::AboutBox:
        About1Click();
        break;
      case HandOverAction::Nothing:
        break;
      case HandOverAction::ScreenSaverSettings:
        ExecuteCommand(cmScreenSaverSettings);
        break;
      case HandOverAction::ScreenSaver:
        RunScreenSaverInWindow();
        break;
    }
  } catch (const std::exception& e) {
    WriteLog("OneInstance1InstanceStarted", e.what());
    ShowResourceMessage(res::MainHandOverFailed, MB_OK | MB_ICONWARNING);
  }
}

AltViewer TfrmMain::GetAltViewer(const std::string& extension) { return kestrune::GetAltViewer(extension); }

void TfrmMain::SetAssociationInfo(bool reg, const std::string& previous) {
  try {
    WriteAssociation(reg, previous, ProgramFile());
  } catch (const std::exception& e) {
    WriteLog("SetAssociationInfo", e.what());
    ShowResourceMessage(res::MainAssociationFailed, MB_OK | MB_ICONWARNING);
  }
}

// Removes the JPEG association only when the first JPEG extension points to this program, and
// hands back the previous viewer. A failure there is logged, and the settings are reset anyway.
void TfrmMain::Uninstall() {
  try {
    const AltViewer viewer = GetAltViewer(kJpegExtensions[0]);
    if (viewer.isOwn) SetAssociationInfo(false, viewer.viewer);
  } catch (const std::exception& e) {
    WriteLog("Uninstall", e.what());
  }
  ResetRegistry(CurrentIdentity().appName);
  flags_.terminateRequested = true;
}
