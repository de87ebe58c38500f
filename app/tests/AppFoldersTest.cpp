// The folder lookup for every id and the start-up choice of the program, data and base folders.
#include "app/AppFolders.h"
#include "app/workspace/tests/TempFolder.h"
#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace kestrune {
namespace {

using testing::TempFolder;

// Primes the path with "untouched" so an id that FolderPath does not handle shows up as that word
// rather than as an empty string. The boolean result of FolderPath is dropped here.
std::string Folder(FolderId id, const FolderLookup& lookup) {
  std::string path = "untouched";
  FolderPath(id, lookup, path);
  return path;
}

// Checks each handled id against a lookup that has an application-data folder. Per-user folders
// land under that folder; the rest come from the fixed folders or from the program file's
// location.
TEST(AppFolders, EveryIdWithAnApplicationDataFolder) {
  TempFolder appData("appdata");
  FolderLookup lookup;
  // The fixed folders in aggregate order: program, data, base, then the application name used for
  // the per-user subfolder.
  lookup.folders = {"C:\\Program Files\\Kestrune\\", "C:\\Data\\", "C:\\Base\\", "Kestrune"};
  lookup.programFile = "D:\\Apps\\Kestrune\\Kestrune.exe";
  // The temporary folder's path ends in a backslash, which is cut off here. The expected paths
  // below then prove that the lookup adds the separator itself.
  lookup.appDataFolder = appData.path().substr(0, appData.path().size() - 1);  // without its backslash
  // The per-user folder is the application-data folder, then a fixed subfolder, then the
  // application name from the fourth folders entry.
  const std::string user = appData / "Zelvo\\Kestrune\\";
  struct Case {
    FolderId id;
    std::string expected;
  };
  // The program file's own folder, LatestPhotos and KestruneInstall follow the drive of
  // programFile (D:), not the program folder. For example, LatestPhotos becomes "D:\Latest
  // Photos\". Samples sits under the program folder.
  const Case cases[] = {
      {folder_id::ProgramFile, "D:\\Apps\\Kestrune\\"},
      {folder_id::Program, "C:\\Program Files\\Kestrune\\"},
      {folder_id::Cache, user + "Cache\\"},
      {folder_id::Data, "C:\\Data\\"},
      {folder_id::Samples, "C:\\Program Files\\Kestrune\\Samples\\"},
      {folder_id::Collections, user + "Collections\\"},
      {folder_id::LatestPhotos, "D:\\Latest Photos\\"},
      {folder_id::KestruneInstall, "D:\\KestruneInstall\\"},
      {folder_id::Transfer, user + "ZVCOMM\\"},
      {folder_id::TransferTemp, user + "ZVCOMM\\ZVCTemp\\"},
  };
  // The id is streamed on failure so that the failing case can be named.
  for (const auto& c : cases) EXPECT_EQ(Folder(c.id, lookup), c.expected) << "id " << c.id;
  // Only the collections folder is made by the lookup.
  EXPECT_TRUE(TempFolder::Exists(user + "Collections"));
  // Cache and the transfer folders are only named by the lookup, never created, so they must still
  // be missing afterwards.
  EXPECT_FALSE(TempFolder::Exists(user + "Cache"));
  EXPECT_FALSE(TempFolder::Exists(user + "ZVCOMM"));
}

// Without an application-data folder the per-user folders move: cache and transfer folders go
// under the base folder, and collections goes under the data folder.
TEST(AppFolders, WithoutAnApplicationDataFolderTheBaseAndDataFoldersHoldThem) {
  TempFolder data("data");
  FolderLookup lookup;
  // The data folder is a real temporary folder because the collections lookup creates a subfolder
  // inside it.
  lookup.folders = {"C:\\Program Files\\Kestrune\\", data.path(), "C:\\Base\\", "Kestrune"};
  // With a UNC program file, the root used for LatestPhotos is the server and share prefix instead
  // of a drive letter.
  lookup.programFile = "\\\\server\\share\\Kestrune\\Kestrune.exe";
  EXPECT_EQ(Folder(folder_id::Cache, lookup), "C:\\Base\\Cache\\");
  EXPECT_EQ(Folder(folder_id::Transfer, lookup), "C:\\Base\\ZVCOMM\\");
  EXPECT_EQ(Folder(folder_id::TransferTemp, lookup), "C:\\Base\\ZVCOMM\\ZVCTemp\\");
  EXPECT_EQ(Folder(folder_id::Collections, lookup), data / "Collections\\");
  EXPECT_TRUE(TempFolder::Exists(data / "Collections"));
  EXPECT_EQ(Folder(folder_id::LatestPhotos, lookup), "\\\\server\\share\\Latest Photos\\");
  // A folder that already ends in "/" keeps it.
  lookup.folders.programFolder = "C:/Kestrune/";
  // A program folder that already ends in a forward slash gets no backslash added.
  EXPECT_EQ(Folder(folder_id::Program, lookup), "C:/Kestrune/");
}

// Any id outside the handled set makes FolderPath return false and leaves the caller's string
// unchanged.
TEST(AppFolders, OtherIdsLeaveThePathAsItWas) {
  // The third member is left empty, so no application-data folder is set.
  const FolderLookup lookup{{"C:\\P\\", "C:\\D\\", "C:\\B\\", "Kestrune"}, "C:\\P\\Kestrune.exe", {}};
  // The list mixes a negative id, ids that fall between the handled ones, and a far-off id.
  for (FolderId id : {-2, 1, 2, 6, 11, 15, 16, 19, 99}) {
    std::string path = "kept";
    EXPECT_FALSE(FolderPath(id, lookup, path)) << id;
    EXPECT_EQ(path, "kept") << id;
  }
}

// GetFolder works on process-wide state rather than on a lookup argument. System folders come from
// the Windows calls; the fixed folders come from SetAppFolders.
TEST(AppFolders, SystemFoldersOfTheRunningProgram) {
  std::string path;
  GetFolder(folder_id::ProgramFile, path);
  EXPECT_EQ(path, kit::ProgramFolder());
  // GetWindowsDirectoryW and GetSystemDirectoryW return their folders without a trailing
  // backslash, so the helper adds one to match GetFolder.
  const auto systemFolder = [](UINT (*get)(LPWSTR, UINT)) {
    wchar_t buf[MAX_PATH];
    get(buf, MAX_PATH);
    return kit::Narrow(buf) + "\\";
  };
  GetFolder(folder_id::Windows, path);
  EXPECT_EQ(path, systemFolder(GetWindowsDirectoryW));
  GetFolder(folder_id::System, path);
  EXPECT_EQ(path, systemFolder(GetSystemDirectoryW));
  // GetTempPathW already ends in a backslash, so its result is compared as it is.
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  GetFolder(folder_id::Temporary, path);
  EXPECT_EQ(path, kit::Narrow(temp));
  TempFolder current("current");
  // Changes the process's current directory. It is set back to the program folder right afterwards
  // so that later steps do not run inside the temporary folder.
  SetCurrentDirectoryW(kit::Widen(current.path()).c_str());
  GetFolder(folder_id::Current, path);
  EXPECT_EQ(path, current.path());
  SetCurrentDirectoryW(kit::Widen(kit::ProgramFolder()).c_str());
  GetFolder(folder_id::LatestPhotos, path);
  // The first three characters of the program folder, such as "C:\", are its drive root.
  EXPECT_EQ(path, kit::ProgramFolder().substr(0, 3) + "Latest Photos\\");
  EXPECT_EQ(GetExeDrive(), kit::ProgramFolder().substr(0, 3));

  // The expectations below append a backslash to this value, so GetShellFolder returns it without
  // one.
  const std::string appData = GetShellFolder("APPDATA");
  EXPECT_FALSE(appData.empty());
  // The fixed folders as the start-up code left them, and the user's folders under the current
  // application-data folder.
  SetAppFolders({"C:\\Program\\", "C:\\Data\\", "C:\\Base\\", "KrFolderTest"});
  // With the fixed folders set, the per-user folders come from the real application-data folder
  // and from the name given to SetAppFolders.
  const std::pair<FolderId, std::string> fixed[] = {
      {folder_id::Program, "C:\\Program\\"},
      {folder_id::Data, "C:\\Data\\"},
      {folder_id::Samples, "C:\\Program\\Samples\\"},
      {folder_id::Cache, appData + "\\Zelvo\\KrFolderTest\\Cache\\"},
      {folder_id::Transfer, appData + "\\Zelvo\\KrFolderTest\\ZVCOMM\\"},
      {folder_id::TransferTemp, appData + "\\Zelvo\\KrFolderTest\\ZVCOMM\\ZVCTemp\\"},
  };
  for (const auto& [id, expected] : fixed) {
    GetFolder(id, path);
    EXPECT_EQ(path, expected) << id;
  }
  // The same unchanged-path check as the lookup test, this time through GetFolder.
  path = "kept";
  GetFolder(6, path);
  EXPECT_EQ(path, "kept");
  // Clears the process-wide folders so that later tests start without them.
  SetAppFolders({});
  EXPECT_EQ(GetShellFolder("No Such Shell Folder"), "");
}

// Only a file whose extension is ".exe", in any case, counts. An ".exe" inside a folder name does
// not.
TEST(AppFolders, ProgramFileExtension) {
  EXPECT_TRUE(IsExeProgramFile("C:\\Kestrune\\Kestrune.exe"));
  EXPECT_TRUE(IsExeProgramFile("C:\\Kestrune\\KESTRUNE.EXE"));
  EXPECT_FALSE(IsExeProgramFile("C:\\Windows\\System32\\Kestrune.scr"));
  EXPECT_FALSE(IsExeProgramFile("C:\\a.exe\\Kestrune"));
}

// Each block below changes one input of ChooseAppFolders and checks the fallback it leads to.
TEST(AppFolders, ChoiceOfProgramDataAndBaseFolders) {
  TempFolder root("choice");
  const std::string program = root / "Program\\";
  const std::string install = root / "Install\\";
  const std::string appData = root / "AppData";
  const std::string temp = root / "Temp\\";
  // Builds a fresh input set for a given program file. The temporary folder is passed without its
  // backslash while the expected base folder keeps it, so the choice adds it.
  const auto inputs = [&](std::string programFile) {
    FolderChoiceInputs in;
    in.programFile = std::move(programFile);
    in.appName = "Kestrune";
    in.defaultInstallFolder = install;
    in.appDataFolder = appData;
    in.tempFolder = temp.substr(0, temp.size() - 1);
    return in;
  };
  // The data folder that the choice makes under the application-data folder when it is missing.
  const std::string userData = appData + "\\Zelvo\\Kestrune\\";

  // Photo program: its own folder; the data folder under the application-data folder, made when missing.
  AppFolders f = ChooseAppFolders(inputs(program + "Kestrune.exe"));
  EXPECT_EQ(f.programFolder, program);
  EXPECT_EQ(f.dataFolder, userData);
  EXPECT_EQ(f.baseFolder, userData);
  EXPECT_EQ(f.appName, "Kestrune");
  EXPECT_TRUE(TempFolder::Exists(userData));

  // Under a screen-saver name: KRPath, else the installation folder.
  FolderChoiceInputs in = inputs("C:\\Windows\\System32\\Kestrune.scr");
  // KRPath is stored without a trailing backslash and comes back with one.
  in.krPath = "D:\\Kestrune";
  EXPECT_EQ(ChooseAppFolders(in).programFolder, "D:\\Kestrune\\");
  in.krPath.clear();
  // With KRPath empty, the default installation folder becomes the program folder.
  EXPECT_EQ(ChooseAppFolders(in).programFolder, install);

  // No application-data folder: the program folder holds the data.
  in = inputs(program + "Kestrune.exe");
  in.appDataFolder.clear();
  f = ChooseAppFolders(in);
  EXPECT_EQ(f.dataFolder, program);
  EXPECT_EQ(f.baseFolder, program);

  // A data folder that cannot be made: the program folder.
  in = inputs(program + "Kestrune.exe");
  // A plain file stands where the application-data folder should be, so the data folder under it
  // cannot be created.
  in.appDataFolder = root.WriteFile("not-a-folder");
  f = ChooseAppFolders(in);
  EXPECT_EQ(f.dataFolder, program);
  EXPECT_EQ(f.baseFolder, program);

  // A read-only data folder: the installation folder (made when missing), the temporary folder as base.
  in = inputs(program + "Kestrune.exe");
  // Only the would-be data folder is reported read-only; the installation and temporary folders
  // pass the check.
  in.isReadOnly = [&](const std::string& folder) { return folder == userData; };
  f = ChooseAppFolders(in);
  EXPECT_EQ(f.dataFolder, install);
  EXPECT_EQ(f.baseFolder, temp);
  EXPECT_TRUE(TempFolder::Exists(install));

  // ...and the temporary folder when the installation folder cannot be made either.
  in.defaultInstallFolder = root.WriteFile("no-install") + "\\Kestrune\\";
  f = ChooseAppFolders(in);
  EXPECT_EQ(f.dataFolder, temp);
  EXPECT_EQ(f.baseFolder, temp);
}

}  // namespace
}  // namespace kestrune
