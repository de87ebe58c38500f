// The watcher's hidden window driven with the messages the system sends, over drives the test stands in for;
// program starts are recorded instead of run.
#include "zvusbs/ConnectionWatcher.h"

#include "zvusbs/tests/CardFiles.h"
#include "zvusbs/tests/FakeDrives.h"

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"

#include <dbt.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

using zvusbs::ConnectionWatcher;
using zvusbs_test::FakeDrive;
using zvusbs_test::kGiB;

// Drive letters mapped to empty folders in the test prefix; the system drive C: is the one other drive.
const std::string kL = "L:\\", kM = "M:\\", kN = "N:\\";
// One JPEG inside a DCIM folder: enough for the drive test to pass through its camera-folder rule.
const std::vector<zvusbs_test::CardFile> kCameraCard = {{"DCIM\\100CAMERA\\IMG_0001.JPG", 2048}};
// Removable, so its size plays no part in the drive test.
const FakeDrive kCameraDrive{DRIVE_REMOVABLE, 32 * kGiB};
// A fixed drive over 1 GiB, which the drive test rejects, so C: never starts anything.
const FakeDrive kSystemDisk{DRIVE_FIXED, 250 * kGiB};

// One call of the starter, as the watcher made it.
struct Start {
  std::wstring program, parameters, folder;
};

class ConnectionWatcherTest : public ::testing::Test {
 protected:
  // C: is described to the fake before any watcher exists, so every snapshot includes it.
  ConnectionWatcherTest() : cards_({kL, kM, kN}) { drives.drives["C:\\"] = kSystemDisk; }

  // The watcher goes first, then the per-process settings key, so parallel test processes never
  // share or delete each other's setting.
  ~ConnectionWatcherTest() override {
    watcher_.reset();
    RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen("Software\\Quorin\\" + appKey).c_str());
  }

  void StartWatcher() {
    watcher_.reset();  // one watcher window at a time: its class is registered while it lives
    // The order follows the export: construct, then WatchRemovableDrives. Run is never called;
    // Send pumps the messages instead.
    watcher_ = std::make_unique<ConnectionWatcher>(
        drives,
        [this](const std::wstring& program, const std::wstring& parameters, const std::wstring& folder) {
          starts.push_back({program, parameters, folder});
        },
        appKey);
    watcher_->WatchRemovableDrives();
  }

  void SetCameraSetting(const char* value) {
    const std::wstring key = kit::Widen("Software\\Quorin\\" + appKey);
    const std::wstring text = kit::Widen(value);
    // The size counts bytes including the final zero: "False" is 6 wide characters, 12 bytes.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), L"UseKRforCamera", REG_SZ, text.c_str(),
                              static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }

  // Sends a message and then handles whatever the watcher posted to itself.
  LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) {
    // SendMessageW runs the window procedure on this thread before returning; the loop then drains
    // what it posted, such as WM_CAMERA_MEDIA_INSERTED. WM_QUIT is recorded rather than
    // dispatched.
    const LRESULT result = SendMessageW(watcher_->Window(), message, wParam, lParam);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quitPosted = true;
        continue;
      }
      DispatchMessageW(&msg);
    }
    return result;
  }
  LRESULT DeviceChange(WPARAM event, DWORD deviceType) {
    // The notice carries no unit mask, so whatever starts must be found from the watcher's own
    // snapshot.
    DEV_BROADCAST_VOLUME volume{};
    volume.dbcv_size = sizeof volume;
    volume.dbcv_devicetype = deviceType;
    return Send(WM_DEVICECHANGE, event, reinterpret_cast<LPARAM>(&volume));
  }
  LRESULT Arrival() { return DeviceChange(DBT_DEVICEARRIVAL, DBT_DEVTYP_VOLUME); }
  LRESULT Removal() { return DeviceChange(DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_VOLUME); }
  // Delivers the poll timer's message at once instead of waiting kPollPeriodMs.
  LRESULT Poll() { return Send(WM_TIMER, zvusbs::kPollTimer, 0); }

  // Only the parameters, in start order, which carry the drive letter.
  std::vector<std::wstring> StartedParameters() const {
    std::vector<std::wstring> parameters;
    for (const Start& s : starts) parameters.push_back(s.parameters);
    return parameters;
  }

  zvusbs_test::FakeDrives drives;
  std::vector<Start> starts;
  std::string appKey = "KestruneWatcherTest" + std::to_string(GetCurrentProcessId());
  bool quitPosted = false;

  HWND Window() const { return watcher_->Window(); }

 private:
  // Declared before watcher_, so it outlives it; its destructor empties L:, M: and N: after the
  // window is gone.
  zvusbs_test::CardDrives cards_;
  std::unique_ptr<ConnectionWatcher> watcher_;
};

TEST_F(ConnectionWatcherTest, HiddenWindowHasItsClassAndTitleAndIsNeverShown) {
  StartWatcher();
  // Looked up by the literal class name and title, so the test shows the names other programs
  // would see.
  const HWND found = FindWindowW(L"ZelvoUSBSHiddenWindowClass", L"ZelvoUSBSHiddenWindow");
  EXPECT_EQ(found, Window());
  EXPECT_FALSE(IsWindowVisible(found));
  EXPECT_TRUE(GetWindowLongW(found, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
}

TEST_F(ConnectionWatcherTest, NewCameraDriveStartsKestruneOnceWithItsLetter) {
  StartWatcher();
  zvusbs_test::WriteCard(kL, kCameraCard);
  drives.drives[kL] = kCameraDrive;
  EXPECT_EQ(Arrival(), TRUE);
  ASSERT_EQ(starts.size(), 1u);
  const std::wstring folder = kit::Widen(kit::ProgramFolder());
  EXPECT_EQ(starts[0].program, folder + L"Kestrune.exe");
  // The letter only, upper case, no colon or backslash; the program path is the program folder
  // plus Kestrune.exe, and that folder is also the working folder.
  EXPECT_EQ(starts[0].parameters, L"/usbstg:L");
  EXPECT_EQ(starts[0].folder, folder);

  // The drive is watched with its medium known to be there: neither a poll nor another notice starts again.
  Poll();
  // The arrival found L, so the snapshot was replaced and a second notice finds no new letter; the
  // poll sees the medium already marked present.
  Arrival();
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(ConnectionWatcherTest, ArrivalStartsForTheFirstNewDriveThatPassesUnlessTheSettingForbids) {
  struct Case {
    const char* what;
    std::optional<const char*> setting;
    std::vector<std::string> cameraDrives;  // of the arriving L, M and N
    std::vector<std::wstring> expected;
  };
  // Of the set values only "false", in any case, forbids a start; "0" does not. Among arriving
  // cameras only the first in letter order starts: with M and N cameras, M starts and N does not.
  const Case cases[] = {
      {"setting absent", std::nullopt, {kL}, {L"/usbstg:L"}},
      {"setting True", "True", {kL}, {L"/usbstg:L"}},
      {"setting FALSE", "FALSE", {kL}, {}},
      {"setting false", "false", {kL}, {}},
      {"setting 0 is not false", "0", {kL}, {L"/usbstg:L"}},
      {"no arriving drive is a camera", std::nullopt, {}, {}},
      {"two cameras arrive with a plain stick first", std::nullopt, {kM, kN}, {L"/usbstg:M"}},
      {"all three are cameras", std::nullopt, {kL, kM, kN}, {L"/usbstg:L"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from no setting and no starts recorded. L, M and N are erased before the
    // watcher starts, so its snapshot lacks them and they count as new letters at the arrival.
    RegDeleteTreeW(HKEY_CURRENT_USER, kit::Widen("Software\\Quorin\\" + appKey).c_str());
    if (c.setting) SetCameraSetting(*c.setting);
    starts.clear();
    drives.drives.erase(kL), drives.drives.erase(kM), drives.drives.erase(kN);
    StartWatcher();
    for (const std::string& root : {kL, kM, kN}) {
      zvusbs_test::EmptyCard(root);
      // Every arriving drive holds a text file; only those also given kCameraCard pass the drive
      // test.
      zvusbs_test::WriteCard(root, {{"notes.txt", 100}});
      drives.drives[root] = kCameraDrive;
    }
    for (const std::string& root : c.cameraDrives) zvusbs_test::WriteCard(root, kCameraCard);
    EXPECT_EQ(Arrival(), TRUE);
    EXPECT_EQ(StartedParameters(), c.expected);
  }
}

TEST_F(ConnectionWatcherTest, ArrivedRemovableDrivesAreWatchedAndFixedOnesAreNot) {
  SetCameraSetting("False");
  StartWatcher();
  zvusbs_test::WriteCard(kL, kCameraCard);
  zvusbs_test::WriteCard(kM, kCameraCard);
  drives.drives[kL] = kCameraDrive;
  drives.drives[kM] = {DRIVE_FIXED, 512 * zvusbs_test::kMiB};
  // The setting forbids starts on arrival, yet both drives are now known to the watcher: L as a
  // watched removable drive, M only in the snapshot.
  Arrival();
  EXPECT_TRUE(starts.empty());

  // Both cards are taken out and put back: only the removable drive is polled, and the poll does not ask the
  // setting.
  drives.drives[kL].volumeError = drives.drives[kM].volumeError = ERROR_NOT_READY;
  // Not ready: the watched drive's medium is marked absent.
  Poll();
  drives.drives[kL].volumeError = drives.drives[kM].volumeError = 0;
  // The medium is back: L starts by poll even with the setting False. M, fixed, passes the drive
  // test but is never polled.
  Poll();
  EXPECT_EQ(StartedParameters(), std::vector<std::wstring>{L"/usbstg:L"});
}

TEST_F(ConnectionWatcherTest, CardInAReaderIsFoundByItsChangedLabel) {
  // Both drives exist with no medium when the watcher starts, so the snapshot holds their letters
  // with empty labels.
  drives.drives[kL] = {DRIVE_REMOVABLE, 0, ERROR_NOT_READY};
  drives.drives[kM] = {DRIVE_REMOVABLE, 0, ERROR_NOT_READY};
  StartWatcher();
  zvusbs_test::WriteCard(kM, kCameraCard);
  // Same letter, now with a label, so only the label comparison can find it.
  drives.drives[kM] = {DRIVE_REMOVABLE, 8 * kGiB, 0, "EOS_DIGITAL"};
  Arrival();
  EXPECT_EQ(StartedParameters(), std::vector<std::wstring>{L"/usbstg:M"});
  Arrival();  // the labels were taken again: nothing has changed since
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(ConnectionWatcherTest, LabelChangeStartsOnlyWithADriveLetterFromTheList) {
  // The system's list names the reader in lower case once, and once by something that is no drive letter;
  // both are camera cards when walked.
  struct Case {
    const char* listed;
    std::vector<std::wstring> expected;
  };
  // "l:\" starts for upper-case L; ".\" starts nothing though the walk would find the camera card.
  const Case cases[] = {{"l:\\", {L"/usbstg:L"}}, {".\\", {}}};
  wchar_t oldFolder[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, oldFolder);
  SetCurrentDirectoryW(L"L:\\");
  zvusbs_test::WriteCard(kL, kCameraCard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listed);
    starts.clear();
    drives.drives.clear();
    drives.drives["C:\\"] = kSystemDisk;
    drives.drives[c.listed] = {DRIVE_REMOVABLE, 8 * kGiB, 0, ""};
    // The fake's drive list is replaced, so the watcher sees only C: and the listed root, in that
    // order.
    drives.driveStrings = std::vector<std::string>{"C:\\", c.listed};
    StartWatcher();
    // The label changes after the snapshot, so the arrival can find the drive only by label.
    drives.drives[c.listed].label = "EOS_DIGITAL";
    Arrival();
    EXPECT_EQ(StartedParameters(), c.expected);
  }
  // Restores the folder the test found, for the tests that follow.
  SetCurrentDirectoryW(oldFolder);
}

TEST_F(ConnectionWatcherTest, PollStartsOncePerInsertionAndDropsADriveThatFails) {
  // L exists with no medium when the watcher starts: watched, with its medium marked absent, so
  // the first poll starts nothing.
  drives.drives[kL] = {DRIVE_REMOVABLE, 0, ERROR_NOT_READY};
  zvusbs_test::WriteCard(kL, kCameraCard);
  StartWatcher();
  Poll();
  EXPECT_TRUE(starts.empty());

  drives.drives[kL] = kCameraDrive;  // a card goes in
  Poll();
  EXPECT_EQ(starts.size(), 1u);
  // The medium is already marked present; a second poll starts nothing.
  Poll();
  EXPECT_EQ(starts.size(), 1u);

  drives.drives[kL].volumeError = ERROR_NOT_READY;  // out
  Poll();
  drives.drives[kL].volumeError = 0;  // and in again
  Poll();
  // One start per insertion: out and in again gives a second start.
  EXPECT_EQ(StartedParameters(), (std::vector<std::wstring>{L"/usbstg:L", L"/usbstg:L"}));

  drives.drives[kL].volumeError = ERROR_NOT_READY;
  Poll();
  // Not ready keeps the drive watched; this other error drops it from the watched list.
  drives.drives[kL].volumeError = ERROR_INVALID_DRIVE;  // the reader is gone
  Poll();
  drives.drives[kL].volumeError = 0;  // no longer watched: a card seen now starts nothing
  Poll();
  EXPECT_EQ(starts.size(), 2u);
}

TEST_F(ConnectionWatcherTest, OnlyRemovableDrivesFromCAreWatchedAndAAndBAreNeverProbed) {
  // A and B are removable without a medium, L removable and M fixed, both without a medium at
  // start.
  for (const char* root : {"A:\\", "B:\\"}) drives.drives[root] = {DRIVE_REMOVABLE, 0, ERROR_NOT_READY};
  drives.drives[kL] = {DRIVE_REMOVABLE, 0, ERROR_NOT_READY};
  drives.drives[kM] = {DRIVE_FIXED, 0, ERROR_NOT_READY};
  zvusbs_test::WriteCard(kL, kCameraCard);
  zvusbs_test::WriteCard(kM, kCameraCard);
  StartWatcher();
  Poll();
  for (const char* root : {"A:\\", "B:\\"}) drives.drives[root] = kCameraDrive;
  drives.drives[kL] = kCameraDrive;
  drives.drives[kM] = {DRIVE_FIXED, 512 * zvusbs_test::kMiB};
  Poll();
  EXPECT_EQ(StartedParameters(), std::vector<std::wstring>{L"/usbstg:L"});
  // A and B were never queried, not even for their type.
  EXPECT_EQ(drives.probed.count("A:\\") + drives.probed.count("B:\\"), 0u);
}

TEST_F(ConnectionWatcherTest, RemovalRetakesTheSnapshotSoTheSameLetterCanArriveAgain) {
  zvusbs_test::WriteCard(kL, kCameraCard);
  drives.drives[kL] = kCameraDrive;
  StartWatcher();
  // The removal notice comes after L is gone, so the snapshot it retakes lacks L.
  drives.drives.erase(kL);
  EXPECT_EQ(Removal(), TRUE);
  EXPECT_TRUE(starts.empty());
  drives.drives[kL] = kCameraDrive;
  // Without the retake, L's bit would still be in the snapshot's present mask and the arrival
  // would not count it as new.
  Arrival();
  EXPECT_EQ(StartedParameters(), std::vector<std::wstring>{L"/usbstg:L"});
}

TEST_F(ConnectionWatcherTest, DeviceChangeResultsAndOtherDeviceTypesStartNothing) {
  StartWatcher();
  zvusbs_test::WriteCard(kL, kCameraCard);
  drives.drives[kL] = kCameraDrive;
  struct Case {
    WPARAM event;
    DWORD deviceType;
    LRESULT result;
  };
  // Arrival and removal of other device types answer TRUE but start nothing; the other events
  // answer 0.
  const Case cases[] = {
      {DBT_DEVICEARRIVAL, DBT_DEVTYP_PORT, TRUE},
      {DBT_DEVICEARRIVAL, DBT_DEVTYP_DEVICEINTERFACE, TRUE},
      {DBT_DEVICEREMOVECOMPLETE, DBT_DEVTYP_PORT, TRUE},
      {DBT_DEVICEQUERYREMOVE, DBT_DEVTYP_VOLUME, 0},
      {DBT_DEVNODES_CHANGED, DBT_DEVTYP_VOLUME, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.event);
    EXPECT_EQ(DeviceChange(c.event, c.deviceType), c.result);
  }
  // An arrival without a broadcast header answers TRUE and starts nothing.
  EXPECT_EQ(Send(WM_DEVICECHANGE, DBT_DEVICEARRIVAL, 0), TRUE);
  EXPECT_TRUE(starts.empty());
  // None of the earlier notices started anything, so L is still new to the snapshot.
  EXPECT_EQ(Arrival(), TRUE);  // the volume notice finds the drive that came meanwhile
  EXPECT_EQ(starts.size(), 1u);
}

TEST_F(ConnectionWatcherTest, MediaInsertedMessageStartsOnlyForAWatchedDriveLetter) {
  drives.drives[kL] = kCameraDrive;
  zvusbs_test::WriteCard(kL, kCameraCard);
  zvusbs_test::WriteCard(kM, kCameraCard);
  StartWatcher();
  struct Case {
    LPARAM lParam;
    bool starts;
  };
  // Only the upper-case letter of a watched drive starts. M holds a camera card but was not a
  // drive when the watcher started, and lower-case 'l' does not count. Every case answers 0.
  const Case cases[] = {
      {static_cast<LPARAM>(0x12345678), false},  // another program's value, perhaps an old pointer
      {'M', false},                               // a camera card, but no watched drive
      {'l', false},
      {0, false},
      {'L', true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lParam);
    starts.clear();
    EXPECT_EQ(Send(zvusbs::WM_CAMERA_MEDIA_INSERTED, 0, c.lParam), 0);
    EXPECT_EQ(starts.size(), c.starts ? 1u : 0u);
  }
}

TEST_F(ConnectionWatcherTest, CloseDestroysTheWindowAndEndsTheLoop) {
  StartWatcher();
  const HWND window = Window();
  // WM_CLOSE answers 0, the window is destroyed and WM_QUIT is posted, which Send records.
  EXPECT_EQ(Send(WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_TRUE(quitPosted);
}

TEST_F(ConnectionWatcherTest, ALongApplicationNameIsReadWholeNotCut) {
  // Cut to fit a fixed buffer, the name would read the setting of another application: the one written here.
  appKey = std::string(300, 'k');
  // "Software\Quorin\" is 16 characters, so the cut key keeps 247 of the 300 k's.
  const std::string cutKey = ("Software\\Quorin\\" + appKey).substr(0, 263);
  const std::wstring other = kit::Widen(cutKey);
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, other.c_str(), L"UseKRforCamera", REG_SZ, L"False", 12), ERROR_SUCCESS);
  StartWatcher();
  zvusbs_test::WriteCard(kL, kCameraCard);
  drives.drives[kL] = kCameraDrive;
  Arrival();
  // The fixture deletes only the full key, so this one is removed here.
  RegDeleteTreeW(HKEY_CURRENT_USER, other.c_str());
  EXPECT_EQ(StartedParameters(), std::vector<std::wstring>{L"/usbstg:L"});
}

}  // namespace
