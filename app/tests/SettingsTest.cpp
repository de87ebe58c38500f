// The general settings in the registry: round trip of every value, defaults and checks, screen-size
// defaults, reset, and the delete safety settings when reading stops early.
#include "app/Settings.h"
#include "app/SettingsKey.h"
#include "app/workspace/tests/TempFolder.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <atomic>

namespace kestrune {
namespace {

using testing::TempFolder;

// A settings key of this test alone under HKEY_CURRENT_USER\SOFTWARE\Quorin, deleted afterwards.
class SettingsTest : public ::testing::Test {
 protected:
  // Each test gets a key name that is unique across processes and within this process, so tests
  // never see each other's values.
  void SetUp() override {
    static std::atomic<int> n{0};
    context_.appName = "KrSettingsTest" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(n++);
    context_.identitySourceId = "09704565321";
    context_.identityCustomVersion = "";
    // The program folder is a real temporary folder. The samples folder is only named here and is
    // created by StartUpFolderMustExist.
    context_.programFolder = program_.path();
    context_.samplesFolder = program_ / "Samples\\";
    context_.screenWidth = 1024;
    context_.screenHeight = 768;
    context_.pixelsPerInch = 96;
  }
  void TearDown() override { DeleteSettingsKey(context_.appName); }

  // Writes a text value into the test's key, opened for writing. An ASSERT inside this void helper
  // ends only the helper.
  void Store(const char* name, const std::string& value) {
    const auto key = SettingsKey::Open(context_.appName, true);
    ASSERT_TRUE(key);
    key->WriteText(name, value);
  }
  // Reads a value back as text, or nullopt when the key or the value is missing.
  std::optional<std::string> Stored(const char* name) {
    const auto key = SettingsKey::Open(context_.appName, false);
    return key ? key->ReadText(name) : std::nullopt;
  }
  // Reads into a default-constructed GeneralSettings so that start values show wherever a value is
  // absent or reading stops, and checks the status.
  GeneralSettings Read(SettingsStatus expected = SettingsStatus::Ok) {
    GeneralSettings s;
    EXPECT_EQ(ReadSettings(s, context_).status, expected);
    return s;
  }
  // The five window values, so that reading does not fall back to the placement defaults.
  void StoreWindow(int height, int left, int width, bool max, int top) {
    Store("SPHeight", std::to_string(height));
    Store("SPLeft", std::to_string(left));
    Store("SPWidth", std::to_string(width));
    Store("SPMax", max ? "True" : "False");
    Store("SPTop", std::to_string(top));
  }

  TempFolder program_{"settings-program"};
  SettingsContext context_;
};

// Writes every field with a non-default value and checks that each one reads back equal.
TEST_F(SettingsTest, EveryWrittenValueReadsBack) {
  TempFolder start("start");
  GeneralSettings s;
  s.DefaultCameraSource = "CAMERA  (E:\\)";
  s.LastMoveFolder = "D:\\Moved";
  s.StartUpDirectory = start.path();
  s.SSMulti = true;
  s.StartUpDirectorySaveLast = false;
  s.SlideshowDelayPosition = 14;
  s.SSMultiHorz = 6;
  s.SSMultiVert = 5;
  s.AspectRatioSetting = 3;
  s.DeleteToRecycleBin = false;
  s.ShowDlgProgress = false;
  s.Shrink = false;
  s.cancancel = false;
  s.UseExpressPrints = true;
  s.ShownExpressPrints = true;
  s.CheckJPEGAss = false;
  s.HideFileExtensions = false;
  s.EnforceMinimumCropSize = false;
  s.UseWindowsMoveCopy = false;
  s.ConfirmDeleteFile = false;
  s.AutomaticCameraDownload = true;
  s.UseKRforCamera = false;
  s.DeleteCameraPhotos = true;
  s.PhotoDirectory = "D:\\My Pictures \xE2\x80\x93 Camera";  // non-ASCII survives
  s.FolderNameMethod = 2;
  s.FileNameMethod = 1;
  s.WPanel = 333;
  s.AlwaysUseJPEGComp = 80;
  s.SPHeight = 600;
  s.SPLeft = 40;
  s.SPWidth = 800;
  s.SPMax = true;
  s.SPTop = 30;
  // The arguments are the application name, the program file and the current folder; the current
  // folder is empty here.
  ASSERT_EQ(WriteSettings(s, {context_.appName, program_ / "Kestrune.exe", ""}), SettingsStatus::Ok);

  const GeneralSettings r = Read();
  EXPECT_EQ(r.DefaultCameraSource, s.DefaultCameraSource);
  EXPECT_EQ(r.LastMoveFolder, s.LastMoveFolder);
  EXPECT_EQ(r.StartUpDirectory, s.StartUpDirectory);
  EXPECT_EQ(r.SSMulti, s.SSMulti);
  EXPECT_EQ(r.StartUpDirectorySaveLast, s.StartUpDirectorySaveLast);
  EXPECT_EQ(r.SlideshowDelayPosition, s.SlideshowDelayPosition);
  EXPECT_EQ(r.SSMultiHorz, s.SSMultiHorz);
  EXPECT_EQ(r.SSMultiVert, s.SSMultiVert);
  EXPECT_EQ(r.AspectRatioSetting, s.AspectRatioSetting);
  EXPECT_EQ(r.DeleteToRecycleBin, s.DeleteToRecycleBin);
  EXPECT_EQ(r.ShowDlgProgress, s.ShowDlgProgress);
  EXPECT_EQ(r.Shrink, s.Shrink);
  EXPECT_EQ(r.cancancel, s.cancancel);
  EXPECT_EQ(r.UseExpressPrints, s.UseExpressPrints);
  EXPECT_EQ(r.ShownExpressPrints, s.ShownExpressPrints);
  EXPECT_EQ(r.CheckJPEGAss, s.CheckJPEGAss);
  EXPECT_EQ(r.HideFileExtensions, s.HideFileExtensions);
  EXPECT_EQ(r.EnforceMinimumCropSize, s.EnforceMinimumCropSize);
  EXPECT_EQ(r.UseWindowsMoveCopy, s.UseWindowsMoveCopy);
  EXPECT_EQ(r.ConfirmDeleteFile, s.ConfirmDeleteFile);
  EXPECT_EQ(r.AutomaticCameraDownload, s.AutomaticCameraDownload);
  EXPECT_EQ(r.UseKRforCamera, s.UseKRforCamera);
  EXPECT_EQ(r.DeleteCameraPhotos, s.DeleteCameraPhotos);
  EXPECT_EQ(r.PhotoDirectory, s.PhotoDirectory);
  EXPECT_EQ(r.FolderNameMethod, s.FolderNameMethod);
  EXPECT_EQ(r.FileNameMethod, s.FileNameMethod);
  EXPECT_EQ(r.WPanel, s.WPanel);
  EXPECT_EQ(r.AlwaysUseJPEGComp, s.AlwaysUseJPEGComp);
  EXPECT_EQ(r.SPHeight, s.SPHeight);
  EXPECT_EQ(r.SPLeft, s.SPLeft);
  EXPECT_EQ(r.SPWidth, s.SPWidth);
  EXPECT_EQ(r.SPMax, s.SPMax);
  EXPECT_EQ(r.SPTop, s.SPTop);
  // Reading never takes ShowWelcomeScreen from the key: a stored "True" also gives false in the
  // flag cases below.
  EXPECT_FALSE(r.ShowWelcomeScreen);

  // As stored: texts, "True"/"False", decimal numbers, and the values written but not read.
  EXPECT_EQ(Stored("SSMulti"), "True");
  EXPECT_EQ(Stored("Shrink"), "False");
  EXPECT_EQ(Stored("SlideshowDelayPosition"), "14");
  EXPECT_EQ(Stored("ShowWelcomeScreen"), "False");
  // Version is the application name followed by a fixed version text.
  EXPECT_EQ(Stored("Version"), context_.appName + " v3.0");
  EXPECT_EQ(Stored("Options"), "");
  // KRPath is the program file's folder, with its trailing backslash.
  EXPECT_EQ(Stored("KRPath"), program_.path());
}

// The service addresses, source id and custom version have defaults that stored values override.
// With debugArguments on, some of the overrides are reported as notices.
TEST_F(SettingsTest, ReadOnlyServiceValuesAndIdentity) {
  context_.debugArguments = true;
  {
    GeneralSettings s;
    const SettingsReadResult result = ReadSettings(s, context_);  // a first start: nothing stored
    EXPECT_EQ(s.ZelvoWebSite, "http://www.zelvo.example");
    EXPECT_EQ(s.ZelvoUploadURL, "http://upload.zelvo.example/cgi-bin/file_upload.py");
    EXPECT_EQ(s.ZelvoUploadEmailURL, "http://www.zelvo.example/ZMAddressUpload.jsp");
    EXPECT_EQ(s.SourceID, "09704565321");
    EXPECT_EQ(s.CustomVersion, "");
    EXPECT_TRUE(result.debugNotices.empty());
  }
  Store("ZelvoWebSite", "http://a");           // 8 characters: taken
  Store("ZelvoUploadURL", "http:/x");          // 7: too short
  Store("RegistrationPostDetails", "a=1&b=2");
  Store("SourceID", "42");
  Store("CustomVersion", "Beta");
  GeneralSettings s;
  const SettingsReadResult result = ReadSettings(s, context_);
  EXPECT_EQ(s.ZelvoWebSite, "http://a");
  EXPECT_EQ(s.ZelvoUploadURL, "http://upload.zelvo.example/cgi-bin/file_upload.py");
  // The e-mail upload address is built from the site address after the site value has been read,
  // so it follows the stored site.
  EXPECT_EQ(s.ZelvoUploadEmailURL, "http://a/ZMAddressUpload.jsp");  // after the site read
  EXPECT_EQ(s.RegistrationPostDetails, "a=1&b=2");
  EXPECT_EQ(s.SourceID, "42");
  EXPECT_EQ(s.CustomVersion, "Beta");
  // Only the site, the registration details and the source id are reported. The rejected upload
  // address and the custom version give no notice.
  EXPECT_EQ(result.debugNotices, (std::vector<std::string>{"ZelvoWebSite set to http://a",
                                                           "RegistrationPostDetails set to a=1&b=2",
                                                           "SourceID set to 42"}));
  context_.debugArguments = false;
  EXPECT_TRUE(ReadSettings(s, context_).debugNotices.empty());
}

// Each stored text is checked as it is read, and an invalid number or flag falls back to a fixed
// value for that field.
TEST_F(SettingsTest, ValuesAreCheckedAsTheyAreRead) {
  struct Case {
    const char* name;
    const char* stored;
    // A pointer to member lets one loop check different fields.
    int GeneralSettings::*field;
    int expected;
  };
  // For example, "70000" for SlideshowDelayPosition does not fit 16 bits and gives 2. SSMultiVert
  // keeps -7 but not 40000, and a leading space makes " 5" invalid. AlwaysUseJPEGComp keeps 0 and
  // 75, but 101 and 300 give 95.
  const Case numbers[] = {
      {"SlideshowDelayPosition", "20", &GeneralSettings::SlideshowDelayPosition, 20},
      {"SlideshowDelayPosition", "70000", &GeneralSettings::SlideshowDelayPosition, 2},  // past 16 bits
      {"SlideshowDelayPosition", "-1", &GeneralSettings::SlideshowDelayPosition, 2},
      {"SlideshowDelayPosition", "2x", &GeneralSettings::SlideshowDelayPosition, 2},
      {"SSMultiVert", "40000", &GeneralSettings::SSMultiVert, 3},
      {"SSMultiVert", "-7", &GeneralSettings::SSMultiVert, -7},
      {"SSMultiHorz", " 5", &GeneralSettings::SSMultiHorz, 4},
      {"AlwaysUseJPEGComp", "300", &GeneralSettings::AlwaysUseJPEGComp, 95},  // not 300 modulo 256
      {"AlwaysUseJPEGComp", "101", &GeneralSettings::AlwaysUseJPEGComp, 95},
      {"AlwaysUseJPEGComp", "0", &GeneralSettings::AlwaysUseJPEGComp, 0},      // ask each time
      {"AlwaysUseJPEGComp", "75", &GeneralSettings::AlwaysUseJPEGComp, 75},
      {"AspectRatioSetting", "abc", &GeneralSettings::AspectRatioSetting, 1},
      {"AspectRatioSetting", "0", &GeneralSettings::AspectRatioSetting, 0},
      {"FileNameMethod", "99999", &GeneralSettings::FileNameMethod, 0},
      {"WPanel", "", &GeneralSettings::WPanel, 394},
  };
  for (const auto& c : numbers) {
    // The window values are stored first so that the test's value is not lost to the placement
    // defaults. The key is deleted after each case.
    StoreWindow(500, 10, 700, false, 10);
    Store(c.name, c.stored);
    EXPECT_EQ(Read().*(c.field), c.expected) << c.name << "=" << c.stored;
    DeleteSettingsKey(context_.appName);
  }
  struct Flag {
    const char* name;
    const char* stored;
    bool GeneralSettings::*field;
    bool expected;
  };
  // Only "true" or "false", in any case, count. Anything else gives the read fallback: true for
  // Shrink and UseKRforCamera, false for SSMulti. That fallback can differ from a field's start
  // value.
  const Flag flags[] = {
      {"Shrink", "true", &GeneralSettings::Shrink, true},     {"Shrink", "FALSE", &GeneralSettings::Shrink, false},
      {"Shrink", "no", &GeneralSettings::Shrink, true},       {"SSMulti", "yes", &GeneralSettings::SSMulti, false},
      {"SSMulti", "1", &GeneralSettings::SSMulti, false},     {"SSMulti", " true", &GeneralSettings::SSMulti, false},
      {"UseKRforCamera", "", &GeneralSettings::UseKRforCamera, true},
      {"ShowWelcomeScreen", "True", &GeneralSettings::ShowWelcomeScreen, false},
  };
  for (const auto& c : flags) {
    Store(c.name, c.stored);
    EXPECT_EQ(Read().*(c.field), c.expected) << c.name << "=" << c.stored;
    DeleteSettingsKey(context_.appName);
  }
}

// A stored start-up folder that no longer exists is replaced by the samples folder if that exists,
// and otherwise by the program folder.
TEST_F(SettingsTest, StartUpFolderMustExist) {
  TempFolder gone("gone");
  Store("StartUpDirectory", gone / "deleted");
  EXPECT_EQ(Read().StartUpDirectory, program_.path());  // no "Samples" folder: the program folder
  CreateDirectoryW(kit::Widen(context_.samplesFolder).c_str(), nullptr);
  EXPECT_EQ(Read().StartUpDirectory, context_.samplesFolder);
  Store("StartUpDirectory", gone.path());
  EXPECT_EQ(Read().StartUpDirectory, gone.path());
}

// Stored placements are checked against the context's 1024 by 768 screen.
TEST_F(SettingsTest, WindowPlacement) {
  struct Case {
    int height, left, width, top;
    int expectHeight, expectLeft, expectWidth, expectTop;
  };
  // A height or width larger than the screen, or as small as 99 and 149, falls back to 460 and
  // 624. A negative left and top fall back to 20 and 14, and a size equal to the screen is kept.
  const Case cases[] = {
      {600, 924, 900, 668, 600, 924, 900, 668},  // left = width - 100 and top = height - 100 stay
      {600, 925, 900, 669, 600, 20, 900, 14},    // one more: the fixed fallbacks
      {99, -1, 149, -1, 460, 20, 624, 14},
      {769, 0, 1025, 0, 460, 0, 624, 0},
      {768, 0, 1024, 0, 768, 0, 1024, 0},
  };
  for (const auto& c : cases) {
    StoreWindow(c.height, c.left, c.width, true, c.top);
    const GeneralSettings s = Read();
    EXPECT_EQ(s.SPHeight, c.expectHeight) << c.height;
    EXPECT_EQ(s.SPLeft, c.expectLeft) << c.left;
    EXPECT_EQ(s.SPWidth, c.expectWidth) << c.width;
    EXPECT_EQ(s.SPTop, c.expectTop) << c.top;
    EXPECT_TRUE(s.SPMax);
  }
  // A first start without SPTop: all five from the screen size, not only the top.
  for (const auto& [screenWidth, expected] :
       {std::pair{1024, WindowPlacementValues{690, 75, 35, 900, false}},
        std::pair{800, WindowPlacementValues{450, 5, 5, 630, true}}}) {
    DeleteSettingsKey(context_.appName);
    Store("SPHeight", "300");
    Store("SPLeft", "1");
    Store("SPWidth", "400");
    Store("SPMax", "False");
    context_.screenWidth = screenWidth;
    const GeneralSettings s = Read();
    EXPECT_EQ(s.SPHeight, expected.height) << screenWidth;
    EXPECT_EQ(s.SPLeft, expected.left) << screenWidth;
    EXPECT_EQ(s.SPTop, expected.top) << screenWidth;
    EXPECT_EQ(s.SPWidth, expected.width) << screenWidth;
    EXPECT_EQ(s.SPMax, expected.maximised) << screenWidth;
  }
  StoreWindow(500, 10, 700, false, 10);
  // context_.screenWidth is still 800 from the loop, so the expected left of 5 is that screen's
  // default.
  Store("SPLeft", "ten");  // not a number: the defaults too
  EXPECT_EQ(Read().SPLeft, 5);
}

// The default left panel width depends on screen width and pixels per inch. At 96, an 800-wide
// screen gives 288 and one pixel wider gives 394.
TEST_F(SettingsTest, LeftPanelWidthFollowsScreenSizeAndResolution) {
  struct Case {
    int width, ppi, expected;
  };
  const Case cases[] = {{800, 96, 288}, {801, 96, 394}, {640, 120, 360}, {1024, 120, 492}, {1280, 144, 591}};
  for (const auto& c : cases) EXPECT_EQ(DefaultLeftPanelWidth(c.width, c.ppi), c.expected) << c.width << "@" << c.ppi;
  context_.screenWidth = 800;
  context_.pixelsPerInch = 120;
  // With WPanel missing, reading uses the default; 800 wide at 120 gives the same 360 as the 640
  // case.
  EXPECT_EQ(Read().WPanel, 360);
}

// A value that fails its check stops reading at that point. Values after it are never read and
// keep their start values, so delete to recycle bin and delete confirmation stay on.
TEST_F(SettingsTest, ReadingStoppedEarlyKeepsDeletesSafe) {
  Store("SSMultiHorz", "7");            // before the bad value: read
  Store("AspectRatioSetting", "7");     // stops the reading
  Store("DeleteToRecycleBin", "False");  // after it: never read
  Store("ConfirmDeleteFile", "False");
  Store("UseKRforCamera", "True");
  const GeneralSettings s = Read(SettingsStatus::ReadingStopped);
  EXPECT_EQ(s.SSMultiHorz, 7);
  // AspectRatioSetting keeps its start value 0, not the read fallback 1 seen in the earlier test.
  EXPECT_EQ(s.AspectRatioSetting, 0);
  EXPECT_TRUE(s.DeleteToRecycleBin);
  EXPECT_TRUE(s.ConfirmDeleteFile);
  EXPECT_FALSE(s.UseKRforCamera);  // its in-memory start value
  EXPECT_TRUE(s.ShowDlgProgress);
  EXPECT_TRUE(s.EnforceMinimumCropSize);
  // The test pins the status's numeric value, so renumbering the enumeration would fail here.
  EXPECT_EQ(static_cast<unsigned>(SettingsStatus::ReadingStopped), 23578u);
}

// A stored value whose type is not text also stops the reading.
TEST_F(SettingsTest, AValueThatIsNoTextStopsTheReading) {
  // Opening for writing first makes the key exist, so that RegOpenKeyExW below can open it.
  const auto key = SettingsKey::Open(context_.appName, true);
  ASSERT_TRUE(key);
  HKEY raw;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kit::Widen(SettingsKeyPath(context_.appName)).c_str(), 0, KEY_WRITE,
                          &raw),
            ERROR_SUCCESS);
  const DWORD one = 1;
  // The raw registry API is used to store a REG_DWORD, a value that is not text.
  RegSetValueExW(raw, L"SSMulti", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegCloseKey(raw);
  Store("ConfirmDeleteFile", "False");
  const GeneralSettings s = Read(SettingsStatus::ReadingStopped);
  EXPECT_TRUE(s.ConfirmDeleteFile);
  EXPECT_TRUE(s.DeleteToRecycleBin);
}

// Registry key names are limited to 255 characters, so opening fails for reading and for writing,
// and the settings keep their defaults.
TEST_F(SettingsTest, AKeyThatCannotBeOpenedKeepsTheDefaults) {
  context_.appName = std::string(300, 'k');  // longer than a registry key name may be
  GeneralSettings s;
  EXPECT_EQ(ReadSettings(s, context_).status, SettingsStatus::KeyNotOpenedForReading);
  EXPECT_TRUE(s.DeleteToRecycleBin);
  EXPECT_TRUE(s.ConfirmDeleteFile);
  EXPECT_EQ(s.ZelvoWebSite, "http://www.zelvo.example");
  EXPECT_EQ(s.SourceID, "09704565321");
  EXPECT_EQ(WriteSettings(s, {context_.appName, "C:\\Kestrune.exe", ""}), SettingsStatus::KeyNotOpenedForWriting);
}

// With StartUpDirectorySaveLast on, the current folder passed to WriteSettings is stored. A floppy
// or empty current folder, or SaveLast off, leaves the previously stored value rather than
// s.StartUpDirectory.
TEST_F(SettingsTest, StartUpFolderAndProgramPathWhenWriting) {
  GeneralSettings s;
  s.StartUpDirectory = "C:\\Before\\";
  s.StartUpDirectorySaveLast = true;
  struct Case {
    const char* current;
    const char* expected;
  };
  const Case cases[] = {
      {"C:\\Photos\\", "C:\\Photos\\"},
      {"a:\\Floppy\\", "C:\\Photos\\"},  // the floppy drive never becomes the start-up folder
      {"", "C:\\Photos\\"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(WriteSettings(s, {context_.appName, "C:\\Program Files\\Kestrune\\Kestrune.exe", c.current}),
              SettingsStatus::Ok);
    EXPECT_EQ(Stored("StartUpDirectory"), c.expected) << c.current;
  }
  s.StartUpDirectorySaveLast = false;
  ASSERT_EQ(WriteSettings(s, {context_.appName, "C:\\Program Files\\Kestrune\\Kestrune.exe", "D:\\Now\\"}),
            SettingsStatus::Ok);
  EXPECT_EQ(Stored("StartUpDirectory"), "C:\\Photos\\");

  // KRPath only when empty, and only from a program running as ".EXE".
  EXPECT_EQ(Stored("KRPath"), "C:\\Program Files\\Kestrune\\");
  ASSERT_EQ(WriteSettings(s, {context_.appName, "D:\\Other\\Kestrune.exe", ""}), SettingsStatus::Ok);
  // A later write from another folder does not replace it.
  EXPECT_EQ(Stored("KRPath"), "C:\\Program Files\\Kestrune\\");
  DeleteSettingsKey(context_.appName);
  ASSERT_EQ(WriteSettings(s, {context_.appName, "C:\\Windows\\System32\\Kestrune.scr", ""}), SettingsStatus::Ok);
  // After the key is deleted, a ".scr" program file writes no KRPath.
  EXPECT_FALSE(Stored("KRPath"));
}

// A reset request is a DoReset value of "true" in any case. ResetRegistry deletes the key with its
// subkeys, and WriteResetDone recreates it holding only DoReset "False".
TEST_F(SettingsTest, ResetDeletesTheWholeKey) {
  EXPECT_FALSE(ReadResetRequest(context_.appName));
  Store("DoReset", "tRuE");
  Store("Shrink", "False");
  // A subkey shows that the deletion reaches nested keys as well.
  HKEY crypt;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kit::Widen(SettingsKeyPath(context_.appName) + "\\Crypt").c_str(), 0,
                            nullptr, 0, KEY_WRITE, nullptr, &crypt, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(crypt);
  EXPECT_TRUE(ReadResetRequest(context_.appName));
  EXPECT_TRUE(ResetRegistry(context_.appName));
  EXPECT_FALSE(SettingsKey::Open(context_.appName, false));
  EXPECT_TRUE(WriteResetDone(context_.appName));
  EXPECT_EQ(Stored("DoReset"), "False");
  EXPECT_FALSE(Stored("Shrink"));
  EXPECT_FALSE(ReadResetRequest(context_.appName));
  // "yes" is not read as a request.
  Store("DoReset", "yes");
  EXPECT_FALSE(ReadResetRequest(context_.appName));
}

// In these cases the first flag asks to skip a full-screen window, the second says the window is
// full screen, and the third says it is maximised.
TEST(Settings, SavingWindowPositions) {
  const RECT bounds{30, 40, 830, 640};
  GeneralSettings s;
  s.SPHeight = 1;
  s.SPWidth = 2;
  s.SPLeft = 3;
  s.SPTop = 4;
  SaveWindowPositions(s, true, true, false, bounds);  // full screen, skipped
  EXPECT_EQ(s.SPHeight, 1);
  EXPECT_FALSE(s.SPMax);
  SaveWindowPositions(s, true, false, true, bounds);  // maximised: the sizes kept
  EXPECT_TRUE(s.SPMax);
  EXPECT_EQ(s.SPWidth, 2);
  SaveWindowPositions(s, false, true, false, bounds);  // full screen but not skipping
  EXPECT_FALSE(s.SPMax);
  // From the bounds (30, 40) to (830, 640): width 830 - 30 = 800, height 640 - 40 = 600, and left
  // and top come from the corner.
  EXPECT_EQ(s.SPHeight, 600);
  EXPECT_EQ(s.SPWidth, 800);
  EXPECT_EQ(s.SPLeft, 30);
  EXPECT_EQ(s.SPTop, 40);
}

}  // namespace
}  // namespace kestrune
