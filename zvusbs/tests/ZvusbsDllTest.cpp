// zvusbs.dll as the program and the system's library runner use it, over drive letters that Wine maps to
// folders: K, L and N removable (K labelled "KESTRUNE"), M a fixed disk, R a removable drive the tests take
// away and bring back. Wine reports the host's file-system size for all of them, far above 1 GiB.
#include "zvusbs/zvusbs.h"

#include "zvusbs/tests/CardFiles.h"

#include "kit/text/Utf.h"
#include "kit/win/ExportTable.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <optional>
#include <thread>

namespace {

using zvusbs_test::CardFile;

// The camera card has a DCIM folder with two JPEG files, so the drive holding it is reported with
// a jpegCount of 2.
const std::vector<CardFile> kCameraCard = {{"DCIM\\100CAMERA\\IMG_0001.JPG", 4000},
                                           {"DCIM\\100CAMERA\\IMG_0002.JPG", 4000},
                                           {"MISC\\AUTPRINT.MRK", 100}};
// There is no camera folder here, but three of the four files are JPEGs, and the listing test
// expects this drive reported with a count of 3.
const std::vector<CardFile> kPhotoStick = {{"a.jpg", 10}, {"b.jpeg", 10}, {"c.JPG", 10}, {"d.txt", 10}};

// Every drive letter the test prefix maps to a folder.
const std::vector<std::string> kTestDrives = {"K:\\", "L:\\", "M:\\", "N:\\", "R:\\"};

// Longer than one poll period of the watcher.
constexpr DWORD kPollWaitMs = 7000;

// Builds the root value the callback receives: the bytes of "K:\" in memory order, with the letter
// in the low byte. For example 'K' (0x4B), ':' (0x3A) and '\\' (0x5C) give 0x5C3A4B.
DWORD Packed(char letter) { return static_cast<DWORD>(letter) | (':' << 8) | ('\\' << 16); }

// One recorded callback call. A null label becomes nullopt, so a missing label and an empty one
// stay distinct, and the defaulted == lets a whole expected list be compared at once.
struct Call {
  DWORD root;
  std::optional<std::string> label;
  DWORD jpegCount;
  DWORD user;
  bool operator==(const Call&) const = default;
};
// These are globals because the callback is a plain __stdcall function with no context beyond
// user; SetUp clears both before each test.
std::vector<Call> calls;
std::vector<HRESULT> answers;  // the callback's results, one per call; S_OK once they run out

// Answers by position: the n-th call gets answers[n], so a test can script where the listing ends.
HRESULT __stdcall RecordDrive(DWORD root, const char* label, DWORD jpegCount, DWORD user) {
  const size_t index = calls.size();
  calls.push_back({root, label ? std::optional<std::string>(label) : std::nullopt, jpegCount, user});
  return index < answers.size() ? answers[index] : S_OK;
}

class ZvusbsDll : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_.reset(kit::LoadFromProgramFolder("zvusbs.dll"));
    ASSERT_TRUE(dll_);
    enumDrives = kit::GetProc<decltype(&EnumUSBStorageCameraDrives)>(dll_.get(), "EnumUSBStorageCameraDrives");
    watch = kit::GetProc<decltype(&WatchForConnection)>(dll_.get(), "WatchForConnection");
    ASSERT_TRUE(enumDrives && watch);
    calls.clear();
    answers.clear();
  }

  decltype(&EnumUSBStorageCameraDrives) enumDrives = nullptr;
  decltype(&WatchForConnection) watch = nullptr;

 private:
  kit::UniqueModule dll_;
};

// Polls every 50 ms and returns false once more than timeoutMs has passed on the 64-bit tick count
// without done() becoming true.
bool WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
  const ULONGLONG start = GetTickCount64();
  while (!done()) {
    if (GetTickCount64() - start > timeoutMs) return false;
    Sleep(50);
  }
  return true;
}

// The watcher window of one process (or of any, for 0).
HWND FindWatcherWindow(DWORD processId) {
  // Each search continues after the last window found, so every window with the watcher's class
  // and title is checked until one owned by the process turns up.
  for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"ZelvoUSBSHiddenWindowClass", L"ZelvoUSBSHiddenWindow"));) {
    DWORD owner = 0;
    GetWindowThreadProcessId(w, &owner);
    if (processId == 0 || owner == processId) return w;
  }
  return nullptr;
}

TEST_F(ZvusbsDll, ExportsExactlyTheTwoFunctionsUndecorated) {
  kit::UniqueModule dll(kit::LoadFromProgramFolder("zvusbs.dll"));
  std::vector<std::string> names;
  for (const kit::Export& e : kit::ReadExports(dll.get())) names.push_back(e.name);
  EXPECT_EQ(names, (std::vector<std::string>{"EnumUSBStorageCameraDrives", "WatchForConnection"}));
}

// The first asserts check the Wine mapping, so a failure there points at the prefix and not at the
// DLL. K and L are listed, with only K carrying a label. M is left out although it holds the same
// camera card, because it is fixed. N, with one JPEG among three files, is not listed either.
TEST_F(ZvusbsDll, ListsRemovableCameraDrivesOfAnySizeInLetterOrder) {
  ASSERT_EQ(GetDriveTypeW(L"K:\\"), static_cast<UINT>(DRIVE_REMOVABLE)) << "the test prefix maps K: as removable";
  ASSERT_EQ(GetDriveTypeW(L"M:\\"), static_cast<UINT>(DRIVE_FIXED)) << "the test prefix maps M: as a fixed disk";
  ULARGE_INTEGER total{};
  ASSERT_TRUE(GetDiskFreeSpaceExW(L"K:\\", nullptr, &total, nullptr));
  ASSERT_GT(total.QuadPart, 0x40000000ull) << "the removable drive is larger than 1 GiB";

  zvusbs_test::CardDrives cards(kTestDrives);
  zvusbs_test::WriteCard("K:\\", kCameraCard);
  zvusbs_test::WriteCard("L:\\", kPhotoStick);
  zvusbs_test::WriteCard("M:\\", kCameraCard);  // a hard disk that happens to hold a DCIM folder
  zvusbs_test::WriteCard("N:\\", {{"a.jpg", 10}, {"b.txt", 10}, {"c.txt", 10}});
  EXPECT_EQ(enumDrives(&RecordDrive, 77), S_OK);
  const std::vector<Call> expected = {{Packed('K'), "KESTRUNE", 2, 77}, {Packed('L'), std::nullopt, 3, 77}};
  EXPECT_EQ(calls, expected);
}

TEST_F(ZvusbsDll, CallbackResultEndsOrContinuesTheListing) {
  struct Case {
    std::vector<HRESULT> answers;
    HRESULT result;
    size_t calls;
  };
  // S_FALSE stops after one call and returns S_OK. A failure stops the listing and is returned.
  // S_OK and other success values such as 2 or 0x7fffffff go on, so both K and L are reported.
  const Case cases[] = {
      {{S_FALSE}, S_OK, 1},
      {{E_ABORT}, E_ABORT, 1},
      {{S_OK, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED)}, HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), 2},
      {{S_OK, S_OK}, S_OK, 2},
      {{2, 0x7fffffff}, S_OK, 2},
  };
  zvusbs_test::CardDrives cards(kTestDrives);
  zvusbs_test::WriteCard("K:\\", kCameraCard);
  zvusbs_test::WriteCard("L:\\", kPhotoStick);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.answers));
    calls.clear();
    answers = c.answers;
    EXPECT_EQ(enumDrives(&RecordDrive, 0), c.result);
    EXPECT_EQ(calls.size(), c.calls);
  }
}

TEST_F(ZvusbsDll, ListingWithoutCallbackIsRefused) {
  // 0x80070057 is E_INVALIDARG.
  EXPECT_EQ(enumDrives(nullptr, 0), static_cast<HRESULT>(0x80070057));
}

TEST_F(ZvusbsDll, WatcherReturnsZeroWhenItsWindowIsClosed) {
  char name[] = "KestruneDllTest";
  HRESULT result = E_FAIL;
  // The watcher blocks until its window closes, so it runs on its own thread. The join comes
  // before the asserts, so a failed search never leaves that thread running.
  std::thread runner([&] { result = watch(nullptr, nullptr, name, SW_SHOWNORMAL); });
  HWND window = nullptr;
  const bool found = WaitFor([&] { return (window = FindWatcherWindow(GetCurrentProcessId())) != nullptr; }, 30000);
  if (found) PostMessageW(window, WM_CLOSE, 0, 0);
  runner.join();
  ASSERT_TRUE(found);
  EXPECT_EQ(result, S_OK);
}

// Takes a drive letter out of the system's drive list and puts it back, as plugging a device out and in does.
class DriveLetter {
 public:
  // Remembers the device target the letter maps to now, so PlugIn can restore it. An empty target
  // means the letter was not mapped.
  explicit DriveLetter(const wchar_t* name) : name_(name) {
    wchar_t target[MAX_PATH] = {};
    if (QueryDosDeviceW(name_, target, MAX_PATH)) target_ = target;
  }
  // Restores a letter left plugged out, so later tests still find R.
  ~DriveLetter() {
    if (!present_) PlugIn();
  }
  bool Known() const { return !target_.empty(); }
  // present_ becomes false only when the definition was actually removed.
  void PlugOut() { present_ = !DefineDosDeviceW(DDD_REMOVE_DEFINITION, name_, nullptr); }
  void PlugIn() { present_ = DefineDosDeviceW(DDD_RAW_TARGET_PATH, name_, target_.c_str()); }

 private:
  const wchar_t* name_;
  std::wstring target_;
  bool present_ = true;
};

// A program started for the test, asked to close when the test ends and ended if it will not.
class ChildProcess {
 public:
  // A failed start leaves process_ empty and id_ at 0. The thread handle is closed at once because
  // only the process is waited on.
  explicit ChildProcess(std::wstring commandLine) {
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return;
    CloseHandle(pi.hThread);
    process_.reset(pi.hProcess);
    id_ = pi.dwProcessId;
  }
  // A child that is still running is first asked to close through its watcher window. It is given
  // 10 s and then terminated with exit code 1.
  ~ChildProcess() {
    if (process_ && WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
      if (HWND w = FindWatcherWindow(id_)) PostMessageW(w, WM_CLOSE, 0, 0);
      if (WaitForSingleObject(process_.get(), 10000) == WAIT_TIMEOUT) TerminateProcess(process_.get(), 1);
    }
  }
  bool Started() const { return static_cast<bool>(process_); }
  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.get(); }

 private:
  kit::UniqueKernelHandle process_;
  DWORD id_ = 0;
};

// Announces a volume change for R alone: bit 'R' - 'A' = 17 of the unit mask. Returns the window's
// answer, waiting up to 60 s for the watcher to handle the notice.
LRESULT SendVolumeNotice(HWND window, WPARAM event) {
  DEV_BROADCAST_VOLUME volume{};
  volume.dbcv_size = sizeof volume;
  volume.dbcv_devicetype = DBT_DEVTYP_VOLUME;
  volume.dbcv_unitmask = 1u << ('R' - 'A');
  DWORD_PTR result = 0;
  SendMessageTimeoutW(window, WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume), SMTO_NORMAL, 60000, &result);
  return static_cast<LRESULT>(result);
}

// A missing file gives no lines, so the waits below read 0 until the recorder first writes.
std::vector<std::string> ReadLines(const std::string& file) {
  std::ifstream in(kit::Widen(file).c_str());
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(ZvusbsDll, WatcherStartedByTheLibraryRunnerStartsKestruneOncePerInsertion) {
  // Kestrune.exe is the recorder, beside a copy of the DLL, so the real program is never started here.
  const std::string folder = zvusbs_test::NewTempFolder("zvusbs-rundll");
  const std::string bin = kit::ProgramFolder();
  ASSERT_TRUE(CopyFileW(kit::Widen(bin + "zvusbs.dll").c_str(), kit::Widen(folder + "\\zvusbs.dll").c_str(), FALSE));
  ASSERT_TRUE(CopyFileW(kit::Widen(bin + "zvusbs_launch_recorder.exe").c_str(),
                        kit::Widen(folder + "\\Kestrune.exe").c_str(), FALSE));
  const std::string starts = folder + "\\starts.txt";
  // The key name is unique per process and deleted beforehand, so state stored by an earlier run
  // cannot change what the watcher does.
  const std::string appKey = "KestruneRundllTest" + std::to_string(GetCurrentProcessId());
  RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen("Software\\Quorin\\" + appKey).c_str());

  zvusbs_test::CardDrives cards({"R:\\"});
  zvusbs_test::WriteCard("R:\\", kCameraCard);
  DriveLetter r(L"R:");
  ASSERT_TRUE(r.Known()) << "the test prefix maps R:";
  // R is taken away before the watcher starts, so its appearance afterwards is an arrival.
  r.PlugOut();
  ASSERT_FALSE(GetLogicalDrives() & (1u << ('R' - 'A')));

  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // rundll32 from the system folder loads the copied DLL, so the program it starts is the recorder
  // named Kestrune.exe in the same folder.
  const std::string commandLine = "\"" + kit::Narrow(system) + "\\rundll32.exe\" \"" + folder +
                                  "\\zvusbs.dll\",WatchForConnection " + appKey;
  HWND window = nullptr;
  {
    ChildProcess watcher(kit::Widen(commandLine));
    ASSERT_TRUE(watcher.Started());
    ASSERT_TRUE(WaitFor([&] { return (window = FindWatcherWindow(watcher.Id())) != nullptr; }, 30000));

    r.PlugIn();
    EXPECT_EQ(SendVolumeNotice(window, DBT_DEVICEARRIVAL), TRUE);
    EXPECT_TRUE(WaitFor([&] { return ReadLines(starts).size() == 1; }, 30000));
    SendVolumeNotice(window, DBT_DEVICEARRIVAL);  // nothing new has come

    // Removing the drive, with its notice, and plugging it back in counts as a new insertion and
    // must give a second start line.
    r.PlugOut();
    SendVolumeNotice(window, DBT_DEVICEREMOVECOMPLETE);
    r.PlugIn();
    SendVolumeNotice(window, DBT_DEVICEARRIVAL);
    EXPECT_TRUE(WaitFor([&] { return ReadLines(starts).size() == 2; }, 30000));

    Sleep(kPollWaitMs);  // polls of the watched drive while its card stays in start nothing
    PostMessageW(window, WM_CLOSE, 0, 0);
    ASSERT_EQ(WaitForSingleObject(watcher.Handle(), 30000), WAIT_OBJECT_0);
    DWORD exitCode = 1;
    GetExitCodeProcess(watcher.Handle(), &exitCode);
    EXPECT_EQ(exitCode, 0u);
  }
  // Each start is recorded with the temporary folder as its working folder and the single argument
  // "/usbstg:R".
  const std::string expectedLine = folder + "\t/usbstg:R";
  EXPECT_EQ(ReadLines(starts), (std::vector<std::string>{expectedLine, expectedLine}));
  zvusbs_test::RemoveTree(folder);
}

}  // namespace
