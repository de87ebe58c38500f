// Kestrune.exe started as a real process: a second start handing its arguments to the running copy, the
// program under a screen-saver name drawing a preview, "/xc", and the uninstall clean-up.
#include "app/workspace/OneInstance.h"
#include "kit/forms/Application.h"
#include "kit/forms/Form.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

using namespace kestrune;

namespace {

std::wstring BinFolder() {
  wchar_t path[MAX_PATH];
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder = path;
  // Folder of the test executable, with its trailing backslash; Kestrune.exe and zvutils.dll are
  // looked for there.
  return folder.substr(0, folder.find_last_of(L'\\') + 1);
}

// A started program; the test serves its own messages while it waits for it.
class Process {
 public:
  Process(const std::wstring& program, const std::wstring& arguments) {
    // The program is repeated, quoted, as the first command-line element, so StartArguments sees
    // only the given arguments after skipping it.
    std::wstring command = L"\"" + program + L"\" " + arguments;
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    // When the start fails, process_ stays null and Started is false.
    if (CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
      CloseHandle(pi.hThread);
      process_ = pi.hProcess;
    }
  }
  ~Process() {
    if (process_) {
      // A program still running when the test ends is killed with code 99, so no process outlives
      // the test.
      if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 99);
      CloseHandle(process_);
    }
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;
  bool Started() const { return process_ != nullptr; }

  // The exit code once it has ended within the time; nullopt while it still runs.
  std::optional<DWORD> Wait(DWORD ms) {
    // The wait is cut into slices of at most 100 ms with messages served between them; the
    // receiver and the preview's target form live in this test process and need those messages.
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
      const ULONGLONG now = GetTickCount64();
      const DWORD slice = now >= end ? 0 : static_cast<DWORD>(std::min<ULONGLONG>(end - now, 100));
      // QS_ALLINPUT also ends a slice early for any queued message, which is then served below.
      if (MsgWaitForMultipleObjects(1, &process_, FALSE, slice, QS_ALLINPUT) == WAIT_OBJECT_0) {
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        return code;
      }
      kit::forms::App().ProcessMessages();
      // The deadline is checked after serving, so even a wait of 0 ms polls once.
      if (GetTickCount64() >= end) return std::nullopt;
    }
  }

 private:
  HANDLE process_ = nullptr;
};

const std::wstring kProgram = BinFolder() + L"Kestrune.exe";

TEST(SecondStart, HandsItsArgumentsToTheRunningCopyAndEnds) {
  // This test is the running copy: it holds the mark and the receiver of the photo program.
  OneInstanceGuard guard("Kestrune");
  ASSERT_TRUE(guard.First());
  kit::forms::Component owner(nullptr);
  TOneInstance receiver(&owner, "Kestrune");
  std::vector<std::vector<std::string>> got;
  receiver.OnInstanceStarted = [&](const std::vector<std::string>& p) { got.push_back(p); };

  // The first case checks that a quoted path with spaces and '&' arrives as one argument; the last
  // case checks that no arguments arrive as an empty list.
  const struct {
    const wchar_t* arguments;
    std::vector<std::string> expected;
  } starts[] = {
      {L"\"C:\\Photos\\Sea & sand.jpg\" second", {"C:\\Photos\\Sea & sand.jpg", "second"}},
      {L"/usbstg:E", {"/usbstg:E"}},
      {L"", {}},
  };
  for (const auto& start : starts) {
    got.clear();
    Process second(kProgram, start.arguments);
    ASSERT_TRUE(second.Started());
    // The second start returns 0 whether or not the handover succeeded, so the count of received
    // lists below is what catches a failure.
    EXPECT_EQ(second.Wait(60000), 0u);
    // A last pass delivers a handover still queued after the process ended.
    kit::forms::App().ProcessMessages();
    ASSERT_EQ(got.size(), 1u) << kit::Narrow(start.arguments);
    EXPECT_EQ(got[0], start.expected);
  }
}

TEST(ProgramBlock, XcEndsAtOnce) {
  Process comm(kProgram, L"/xc");
  ASSERT_TRUE(comm.Started());
  // "/xc" logs and returns 0 before any form is created.
  EXPECT_EQ(comm.Wait(60000), 0u);
}

// The program copied under a screen-saver name, as the setup installs it, with the secure store beside it.
std::wstring ScreenSaverCopy() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  // The folder is reused: CreateDirectoryW fails harmlessly when it exists, and CopyFileW with
  // FALSE overwrites older copies.
  const std::wstring folder = std::wstring(temp) + L"kestrune-saver\\";
  CreateDirectoryW(folder.c_str(), nullptr);
  // The ".scr" name makes StartsPhotoProgramDirectly false, so "/P" reaches the parser.
  CopyFileW(kProgram.c_str(), (folder + L"Kestrune Photos.scr").c_str(), FALSE);
  CopyFileW((BinFolder() + L"zvutils.dll").c_str(), (folder + L"zvutils.dll").c_str(), FALSE);
  return folder + L"Kestrune Photos.scr";
}

TEST(ScreenSaverName, PreviewDrawsIntoTheGivenWindowUntilItIsHidden) {
  const std::wstring saver = ScreenSaverCopy();
  kit::forms::Form target(nullptr);
  target.SetBorderStyle(kit::forms::bsNone);
  // A small borderless form stands for the display dialog's preview pane; its handle is passed as
  // a decimal number.
  target.SetBounds(20, 20, 152, 112);
  target.Show();
  const auto handle = static_cast<long long>(reinterpret_cast<INT_PTR>(target.Handle()));
  Process preview(saver, L"/P " + std::to_wstring(handle));
  ASSERT_TRUE(preview.Started());
  // Still running after 3 seconds, so Wait returns nullopt, shows the preview stayed while the
  // form was visible.
  EXPECT_FALSE(preview.Wait(3000)) << "the preview ended while its window was visible";
  target.Hide();
  // Hiding the form ends the preview's drawing loop, and it exits with 0.
  EXPECT_EQ(preview.Wait(30000), 0u);
}

TEST(ScreenSaverName, APreviewWithoutAWindowEndsAtOnce) {
  const std::wstring saver = ScreenSaverCopy();
  // "notanumber" is refused by PreviewWindowOf; "1" is a number that names no window, so
  // RunPreview returns at once.
  for (const wchar_t* argument : {L"/P notanumber", L"/P 1"}) {
    Process preview(saver, argument);
    ASSERT_TRUE(preview.Started());
    EXPECT_EQ(preview.Wait(30000), 0u) << kit::Narrow(argument);
  }
}

std::optional<std::wstring> DefaultValue(const wchar_t* key) {
  wchar_t data[256];
  // bytes starts as the buffer's size; a value that does not fit fails and gives nullopt.
  DWORD bytes = sizeof data;
  if (RegGetValueW(HKEY_CLASSES_ROOT, key, nullptr, RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(data);
}

TEST(Uninstall, HandsTheAssociationBackDeletesTheSettingsAndWritesNoneAgain) {
  for (const wchar_t* extension : {L".jpg", L".jpeg", L".jpe"}) {
    const std::wstring undo = std::wstring(extension) + L"\\Undo";
    // sizeof of a wide literal counts its terminator, as RegSetKeyValueW needs.
    RegSetKeyValueW(HKEY_CLASSES_ROOT, extension, nullptr, REG_SZ, L"KestruneJPEG", sizeof L"KestruneJPEG");
    RegSetKeyValueW(HKEY_CLASSES_ROOT, undo.c_str(), L"Association", REG_SZ, L"OtherViewer.Image",
                    sizeof L"OtherViewer.Image");
  }
  // A settings value is planted so that the key exists before the uninstall.
  RegSetKeyValueW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorin\\Kestrune", L"WPanel", REG_SZ, L"300", sizeof L"300");

  Process uninstall(kProgram, L"/UNINSTALL");
  ASSERT_TRUE(uninstall.Started());
  EXPECT_EQ(uninstall.Wait(120000), 0u);

  for (const wchar_t* extension : {L".jpg", L".jpeg", L".jpe"})
    EXPECT_EQ(DefaultValue(extension), L"OtherViewer.Image") << kit::Narrow(extension);
  HKEY key;
  // The open must fail: a key that exists means the settings were written again after the clean-up
  // deleted them.
  EXPECT_NE(RegOpenKeyExW(HKEY_CURRENT_USER, L"SOFTWARE\\Quorin\\Kestrune", 0, KEY_READ, &key), ERROR_SUCCESS)
      << "the settings were written again after the clean-up";
}

}  // namespace
