// The program block of Kestrune.exe: binds the secure store, chooses the start mode from the program
// file's name and the first two arguments, creates that mode's forms and runs the message loop.
#include "app/AppFolders.h"
#include "app/StartArguments.h"
#include "app/TraceLog.h"
#include "app/program/Preview.h"
#include "app/program/StartPlan.h"
#include "app/screensaver/SS_Init.h"
#include "app/service/ZVUTILS.h"
#include "app/workspace/AboutBox.h"
#include "app/workspace/HtmlHelp.h"
#include "app/workspace/MainForm.h"
#include "app/workspace/OneInstance.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/Splash.h"
#include "app/workspace/UserMessage.h"
#include "kit/forms/Application.h"

#include <windows.h>

#include <array>
#include <exception>
#include <string>

using namespace kestrune;

namespace {

// How long a second start waits for the running copy's receiver to appear.
constexpr DWORD kHandOverWaitMs = 10000;

struct StartContext {
  std::string programFile;
  std::string first, second;
};

int RunPasswordChange(const StartContext&) { return 0; }  // the parser has changed it already

int RunPreviewMode(const StartContext& c) {
  const std::optional<HWND> target = PreviewWindowOf(c.second);
  if (!target) return 0;
  RunPreview(*target, FolderOfPath(c.programFile) + "Kestrune.res");
  return 0;
}

// The screen-saver settings dialog and the screen saver are forms of their own part; until it is here
// these starts end at once.
int RunScreenSaverSettings(const StartContext&) {
  WriteLog("Kestrune", "the screen-saver settings are not part of this program yet");
  return 0;
}

int RunScreenSaver(const StartContext&) {
  WriteLog("Kestrune", "the screen saver is not part of this program yet");
  return 0;
}

int RunPhotoProgram(const StartContext&) {
  static OneInstanceGuard guard(kApplicationTitle);
  if (!guard.First()) {
    if (!HandOverToRunningCopy(kApplicationTitle, StartArguments(), kHandOverWaitMs))
      WriteLog("Kestrune", "the running copy did not take the start arguments");
    return 0;
  }
  kit::forms::Application& app = kit::forms::App();
  LoadHtmlHelp();
  // The main window first: its creation loads the resource library and the identity the splash needs.
  TfrmMain& main = app.CreateForm<TfrmMain>();
  frmSplash = &app.Create<TfrmSplash>();
  frmSplash->Show();
  frmSplash->Repaint();
  app.Run();
  FreeSplash();
  app.Destroy(main);
  FreeHtmlHelp();
  return 0;
}

int RunAboutBox(const StartContext&) {
  kit::forms::Application& app = kit::forms::App();
  TdlgAboutBox& about = app.CreateForm<TdlgAboutBox>();
  dlgAboutBox = &about;
  app.Run();
  dlgAboutBox = nullptr;
  app.Destroy(about);
  return 0;
}

int RunCommModule(const StartContext&) {
  // Loading and starting the communications module comes with its binding; the secure store is bound.
  WriteLog("Kestrune", "/xc: the communications module is not part of this program yet");
  return 0;
}

using StartRoute = int (*)(const StartContext&);
constexpr std::array<std::pair<StartKind, StartRoute>, 7> kRoutes{{
    {StartKind::CommModule, RunCommModule},
    {StartKind::PasswordChange, RunPasswordChange},
    {StartKind::Preview, RunPreviewMode},
    {StartKind::ScreenSaverSettings, RunScreenSaverSettings},
    {StartKind::PhotoProgram, RunPhotoProgram},
    {StartKind::ScreenSaver, RunScreenSaver},
    {StartKind::AboutBox, RunAboutBox},
}};

int Start() {
  ZVUTILS::SetSecureFailureReporter([](const ZVUTILS::SecureFailure& f) {
    WriteLog(f.routine, f.message);
    if (IsDebugMode()) ShowMessageBox(f.warning, MB_OK | MB_ICONWARNING);
  });
  try {
    ZVUTILS::LoadUtilsDLL();
  } catch (const ZVUTILS::EntryPointMissing& e) {
    WriteLog("Kestrune", e.what());
    return 1;
  }
  StartContext c{ProgramFile(), ParamStr(1), ParamStr(2)};
  SetTraceSwitches(c.first, c.second);
  kit::forms::App().OnException = [](const std::string& text) { WriteLog("Kestrune", "exception: " + text); };

  const StartPlan plan = PlanStart(c.programFile, c.first);
  StartKind kind = plan.kind;
  // Held for the process's life: while it is open, no second screen-saver copy starts.
  kit::UniqueKernelHandle semaphore;
  if (plan.throughParser) {
    TStartMode mode = TStartMode::_Kestrune;
    semaphore = GetScreenSaverMode(c.first, c.second, "KRSSMain", true, mode);
    ProgramStartMode() = mode;
    kind = StartKindOf(mode);
  } else {
    ProgramStartMode() = TStartMode::_Kestrune;
  }
  if (kind != StartKind::CommModule) kit::forms::App().SetTitle("Kestrune");
  for (const auto& [routeKind, route] : kRoutes)
    if (routeKind == kind) return route(c);
  return 0;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  try {
    return Start();
  } catch (const std::exception& e) {
    WriteLog("Kestrune", std::string("ended by an error: ") + e.what());
  } catch (...) {
    WriteLog("Kestrune", "ended by an unknown error");
  }
  return 1;
}
