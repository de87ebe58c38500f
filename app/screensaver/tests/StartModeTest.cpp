// The start-mode table, the one-copy semaphore within one process and across processes, and the password
// change's argument.
#include "app/screensaver/SS_Init.h"
#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <string>

namespace kestrune {
namespace {

using M = TStartMode;

TEST(StartMode, FirstArgumentTable) {
  struct Case {
    const char* first;
    TStartMode mode;
  };
  const Case cases[] = {
      {"", M::_CONFIG},                    // as the desktop starts a screen saver's settings
      {"/S", M::_screensaver},             {"/s", M::_screensaver},
      {"/RESET", M::_screensaver},         {"/X", M::_screensaver},
      {"/usbstg:E", M::_screensaver},      // under a screen-saver name the parser sees "/U"
      {"/p 1234", M::_preview},            {"-P", M::_preview},
      {"/c:1234", M::_CONFIG},             {"-c", M::_CONFIG},
      {"-a", M::_setpwd},                  {"/A", M::_setpwd},
      {"/?", M::_about},                   {"-?", M::_about},          {"?", M::_about},
      {"/O", M::_Kestrune},                {"-d", M::_Kestrune},       {"/DEBUG", M::_Kestrune},
      {"C:\\Photos\\a.jpg", M::_Kestrune},  // the drive test comes after the letter "C"
      {"C:\\", M::_CONFIG},                // three characters: no path
      {"A:\\", M::_setpwd},                {"A:\\x", M::_Kestrune},
      {"\\\\server\\share\\a.jpg", M::_Kestrune},
      {"\\\\a", M::_screensaver},
      {"Photos.jpg", M::_preview},         {"Demo.jpg", M::_Kestrune}, {"Album.jpg", M::_setpwd},
      {"open.jpg", M::_Kestrune},          {"Copy.jpg", M::_CONFIG},
      {"\xC3\xA4", M::_screensaver},       // only a to z are upper-cased
  };
  for (const auto& c : cases) EXPECT_EQ(StartModeOf(c.first), c.mode) << "[" << c.first << "]";
}

// A semaphore base name of this test alone.
std::string UniqueBaseName() {
  static std::atomic<int> n{0};
  return "KrTestSS" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(n++);
}

TEST(StartMode, GuardedModesShareOneSemaphore) {
  const std::string base = UniqueBaseName();
  TStartMode mode;
  kit::UniqueKernelHandle first = GetScreenSaverMode("/S", "", base, false, mode);
  EXPECT_EQ(mode, M::_screensaver);
  ASSERT_TRUE(first);
  // While it is held, the settings and the about box of another start get no handle but keep their mode.
  EXPECT_FALSE(GetScreenSaverMode("/C", "", base, false, mode));
  EXPECT_EQ(mode, M::_CONFIG);
  EXPECT_FALSE(GetScreenSaverMode("/?", "", base, false, mode));
  EXPECT_EQ(mode, M::_about);
  // The preview and the photo program are never guarded here.
  EXPECT_FALSE(GetScreenSaverMode("/P", "77", base, false, mode));
  EXPECT_EQ(mode, M::_preview);
  EXPECT_FALSE(GetScreenSaverMode("C:\\Photos\\a.jpg", "", base, false, mode));
  EXPECT_EQ(mode, M::_Kestrune);
  first.reset();
  kit::UniqueKernelHandle again = GetScreenSaverMode("", "", base, false, mode);
  EXPECT_EQ(mode, M::_CONFIG);
  EXPECT_TRUE(again);
}

TEST(StartMode, PasswordChangeNeedsANumberForItsWindow) {
  const std::string base = UniqueBaseName();
  TStartMode mode;
  EXPECT_FALSE(GetScreenSaverMode("/a", "0", base, false, mode));
  EXPECT_EQ(mode, M::_setpwd);
  kit::UniqueModule mpr(kit::LoadSystemLibrary("MPR.DLL"));
  if (mpr && GetProcAddress(mpr.get(), "PwdChangePasswordA"))
    EXPECT_THROW(GetScreenSaverMode("/a", "12x", base, false, mode), std::invalid_argument);
  else
    EXPECT_NO_THROW(GetScreenSaverMode("/a", "12x", base, false, mode));
}

// Runs the helper program and returns its exit code.
DWORD RunHelper(const std::string& arguments, bool wait = true, HANDLE* process = nullptr) {
  std::wstring command = L"\"" + kit::Widen(kit::ProgramFolder() + "ss_mode_helper.exe") + L"\" " +
                         kit::Widen(arguments);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 9999;
  CloseHandle(pi.hThread);
  if (!wait) {
    *process = pi.hProcess;
    return 0;
  }
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 9998;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  return code;
}

TEST(StartMode, OneCopyAcrossProcesses) {
  const std::string base = UniqueBaseName();
  const std::string eventName = base + "Release";
  kit::UniqueKernelHandle release(CreateEventW(nullptr, TRUE, FALSE, kit::Widen(eventName).c_str()));
  ASSERT_TRUE(release);

  // A running screen saver holds the name...
  HANDLE holder = nullptr;
  RunHelper(base + " /S \"\" " + eventName, false, &holder);
  ASSERT_NE(holder, nullptr);
  kit::UniqueKernelHandle holderProcess(holder);
  const std::wstring semaphoreName = kit::Widen(base + "Semaphore");
  for (int i = 0; i < 600; ++i) {  // until it has made the semaphore
    kit::UniqueKernelHandle probe(OpenSemaphoreW(SYNCHRONIZE, FALSE, semaphoreName.c_str()));
    if (probe) break;
    Sleep(50);
  }
  // ...so a second copy in a guarded mode ends at once, before anything else (exit code 0)...
  EXPECT_EQ(RunHelper(base + " /C"), 0u);
  EXPECT_EQ(RunHelper(base + " /s"), 0u);
  EXPECT_EQ(RunHelper(base + " /?"), 0u);
  // ...while the preview and the photo program run on, without the semaphore.
  EXPECT_EQ(RunHelper(base + " /P 1234"), 10u + 1);
  EXPECT_EQ(RunHelper(base + " /O"), 10u + 3);
  // In the process that holds it, the parser without halting still answers with the mode.
  TStartMode mode;
  EXPECT_FALSE(GetScreenSaverMode("/C", "", base, false, mode));
  EXPECT_EQ(mode, M::_CONFIG);

  SetEvent(release.get());
  ASSERT_EQ(WaitForSingleObject(holderProcess.get(), 60000), WAIT_OBJECT_0);
  DWORD code = 0;
  GetExitCodeProcess(holderProcess.get(), &code);
  EXPECT_EQ(code, 100u + 10 + 4);  // it had the semaphore
  // Once it has ended, the next copy gets the semaphore.
  EXPECT_EQ(RunHelper(base + " /C"), 100u + 10 + 2);
  // The password change ends its process too.
  EXPECT_EQ(RunHelper(base + " /A 0"), 0u);
}

}  // namespace
}  // namespace kestrune
