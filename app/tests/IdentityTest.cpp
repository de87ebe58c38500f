// The identity with and without the resource library, the library's folder and the start-up code.
#include "app/AppFolders.h"
#include "app/Identity.h"
#include "app/ResourceStrings.h"
#include "app/SettingsKey.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/UserMessage.h"
#include "app/workspace/tests/TempFolder.h"
#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

using testing::TempFolder;

// Loads a library from the program folder as a data file and image resource only, so none of its
// code runs. UniqueModule owns the handle.
kit::UniqueModule LoadResources(const std::string& name) {
  return kit::UniqueModule(LoadLibraryExW(kit::Widen(kit::ProgramFolder() + name).c_str(), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

// Compares the five identity fields one by one, labelled with the case name.
void ExpectIdentity(const Identity& id, const Identity& expected, const std::string& label) {
  EXPECT_EQ(id.appName, expected.appName) << label;
  EXPECT_EQ(id.sourceId, expected.sourceId) << label;
  EXPECT_EQ(id.customVersion, expected.customVersion) << label;
  EXPECT_EQ(id.defaultInstallFolder, expected.defaultInstallFolder) << label;
  EXPECT_EQ(id.siteName, expected.siteName) << label;
}

TEST(Identity, FromTheLibraryOrItsDefaults) {
  const Identity defaults{"Kestrune", "09704565321", "", "C:\\Program Files\\Kestrune\\", "www.zelvo.example"};
  ExpectIdentity(DefaultIdentity(), defaults, "defaults");
  // A null library handle gives exactly the defaults.
  ExpectIdentity(ReadIdentity(nullptr), defaults, "no library");

  struct Case {
    const char* library;
    Identity expected;
  };
  // Each test library overrides some fields and the rest keep their defaults. A library whose name
  // is missing, or is not usable as a folder name, contributes nothing at all.
  const Case cases[] = {
      {"Kestrune.dll", defaults},  // the shipped library has no custom version
      {"kr_identity_Partial.dll", {"Fotoloft", "123", "", defaults.defaultInstallFolder, defaults.siteName}},
      {"kr_identity_NoName.dll", defaults},   // no name: nothing of it is taken
      {"kr_identity_BadName.dll", defaults},  // a name that is no folder name: the same
      {"kr_identity_Custom.dll", {"Kestrune", defaults.sourceId, "Error Free Edition", "E:\\Apps\\Kestrune\\",
                                  defaults.siteName}},
  };
  for (const auto& c : cases) {
    kit::UniqueModule library = LoadResources(c.library);
    ASSERT_TRUE(library) << c.library;
    ExpectIdentity(ReadIdentity(library.get()), c.expected, c.library);
  }
}

// InitialCode sets up process-wide state: the resource library, the current identity and the
// application folders. A second call keeps the same library handle.
TEST(Identity, InitialCodeRunsOnceAndFixesTheFolders) {
  InitialCode();
  const HMODULE library = ResourceLibrary();
  ASSERT_NE(library, nullptr);
  EXPECT_EQ(CurrentIdentity().appName, "Kestrune");
  const AppFolders folders = CurrentAppFolders();
  EXPECT_EQ(folders.programFolder, kit::ProgramFolder());
  EXPECT_EQ(folders.appName, "Kestrune");
  // The application-data folder has no trailing backslash, so AddTrailingSlash is applied before
  // the fixed subfolder and the application name are appended.
  EXPECT_EQ(folders.dataFolder, AddTrailingSlash(GetShellFolder("APPDATA")) + "Zelvo\\Kestrune\\");
  EXPECT_TRUE(DirectoryExistsSafe(folders.dataFolder));
  InitialCode();
  EXPECT_EQ(ResourceLibrary(), library);  // not loaded again
  EXPECT_EQ(LoadStrFromRes(1000), "About Kestrune");
  // Once the library is freed, string loads fall back to the "Res Error, Obj: <id>" text, and so
  // does the parameter form.
  FreeResourceLibrary();
  EXPECT_EQ(ResourceLibrary(), nullptr);
  EXPECT_EQ(LoadStrFromRes(1000), "Res Error, Obj: 1000");
  EXPECT_EQ(LoadStrFromRes_Param(23503, "x.jpg"), "Res Error, Obj: 23503");
}

// A program file under a screen-saver name, with its own registry key, removed afterwards.
class ScreenSaverStart : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id in the name keeps the registry key and the file apart between runs going on
    // at the same time.
    name_ = "KR Test Saver " + std::to_string(GetCurrentProcessId());
    file_ = dir_.WriteFile(name_ + ".scr");
  }
  void TearDown() override {
    // Deletes the key named after the saver and removes the message box hook for later tests.
    DeleteSettingsKey(name_);
    SetMessageBoxHook({});
  }
  TempFolder dir_{"saver"};
  std::string name_;
  std::string file_;
};

TEST_F(ScreenSaverStart, LibraryFromKRPathOfTheProgramFilesKey) {
  const auto key = SettingsKey::Open(name_, true);
  ASSERT_TRUE(key);
  // KRPath is stored without its trailing backslash, and ResourceLibraryFolder returns it with
  // one.
  key->WriteText("KRPath", kit::ProgramFolder().substr(0, kit::ProgramFolder().size() - 1));
  // The system starts screen savers by their short name: the key is named after the long one.
  const std::string shortName = GetShortPath(file_);
  // The test needs a real short name. A volume without short names would fail here.
  ASSERT_NE(shortName.find('~'), std::string::npos) << shortName;
  std::vector<std::string> boxes;
  // Records every message box text and answers OK, so a report shows up as a collected text
  // instead of a waiting box.
  SetMessageBoxHook([&](std::string_view text, UINT) {
    boxes.emplace_back(text);
    return IDOK;
  });
  EXPECT_EQ(ResourceLibraryFolder(shortName), kit::ProgramFolder());
  kit::UniqueModule library(LoadResourceDLL(shortName));
  ASSERT_TRUE(library);
  EXPECT_EQ(ReadIdentity(library.get()).appName, "Kestrune");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(ScreenSaverStart, MissingLibraryIsReportedAndTheDefaultsApply) {
  std::vector<std::string> boxes;
  SetMessageBoxHook([&](std::string_view text, UINT) {
    boxes.emplace_back(text);
    return IDOK;
  });
  // Without a KRPath value, a screen saver looks in a fixed folder under Program Files.
  EXPECT_EQ(ResourceLibraryFolder(file_), "C:\\Program Files\\Zelvo\\Kestrune\\");
  kit::UniqueModule library(LoadResourceDLL(file_));
  EXPECT_FALSE(library);
  // Exactly one box reports the missing library. ReadIdentity on the resulting null handle still
  // gives the defaults.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0],
            "The resource file, Kestrune.dll, cannot be located in the folder, C:\\Program Files\\Zelvo\\Kestrune\\.  "
            "Please reinstall Kestrune.");
  EXPECT_EQ(ReadIdentity(library.get()).appName, "Kestrune");
}

TEST(Identity, APhotoProgramLoadsTheLibraryBesideItself) {
  // For an ".EXE" program file the folder is the file's own folder, whatever the case of the
  // extension.
  EXPECT_EQ(ResourceLibraryFolder("D:\\Elsewhere\\Kestrune.EXE"), "D:\\Elsewhere\\");
  std::vector<std::string> boxes;
  SetMessageBoxHook([&](std::string_view text, UINT) {
    boxes.emplace_back(text);
    return IDOK;
  });
  kit::UniqueModule missing(LoadResourceDLL("C:\\no such folder\\Kestrune.exe"));
  EXPECT_FALSE(missing);
  EXPECT_TRUE(boxes.empty());  // a photo program runs on with its defaults without asking
  SetMessageBoxHook({});
}

}  // namespace
}  // namespace kestrune
