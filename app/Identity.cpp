// Loading the resource library, reading the identity and fixing the folders at start-up.
#include "app/Identity.h"

#include "app/AppFolders.h"
#include "app/ResourceStrings.h"
#include "app/ServiceAddresses.h"
#include "app/SettingsKey.h"
#include "app/TraceLog.h"
#include "app/resources/ResourceIds.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/UserMessage.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"

#include <mutex>

namespace kestrune {
namespace {

constexpr char kResourceLibraryName[] = "Kestrune.dll";
constexpr char kScreenSaverInstallFolder[] = "C:\\Program Files\\Zelvo\\Kestrune\\";

std::mutex gIdentityMutex;
Identity gIdentity = DefaultIdentity();
kit::UniqueModule gLibrary;
std::once_flag gInitialised;

// The setting KRPath of a key; empty when the key or the value cannot be read.
std::string ReadKRPath(const std::string& keyName) {
  try {
    const auto key = SettingsKey::Open(keyName, true);
    return key ? key->ReadText("KRPath").value_or("") : std::string();
  } catch (const std::exception&) {
    return {};
  }
}

bool IsUsableFolderName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && !HasInvalidFileNameChars(name, false);
}

}  // namespace

Identity DefaultIdentity() {
  return Identity{"Kestrune", "09704565321", "", "C:\\Program Files\\Kestrune\\", kServiceWebHost};
}

Identity ReadIdentity(HMODULE library) {
  const Identity defaults = DefaultIdentity();
  const std::optional<std::string> appName = LookupResourceString(library, res::IdentityAppName);
  // The name becomes a registry key and a folder: without a usable one the whole identity is the built-in one.
  if (!appName || !IsUsableFolderName(*appName)) return defaults;
  Identity identity;
  identity.appName = *appName;
  identity.sourceId = LookupResourceString(library, res::IdentitySourceId).value_or(defaults.sourceId);
  identity.customVersion = LookupResourceString(library, res::IdentityCustomVersion).value_or("");
  identity.defaultInstallFolder = AddTrailingSlash(
      LookupResourceString(library, res::IdentityDefaultInstallFolder).value_or(defaults.defaultInstallFolder));
  identity.siteName = LookupResourceString(library, res::IdentitySiteName).value_or(defaults.siteName);
  return identity;
}

std::string ResourceLibraryFolder(const std::string& programFile) {
  if (IsExeProgramFile(programFile)) return FolderOfPath(programFile);
  // Under a screen-saver name the program runs from the system folder, which holds no library of ours.
  std::string path = programFile;
  if (path.find('~', 1) != std::string::npos) {
    const std::string longPath = ExpandToLongPath(path);
    if (!longPath.empty()) path = longPath;
  }
  const std::string name = FileNameWithoutExt(path);
  const std::string krPath = ReadKRPath(name);
  WriteLog("LoadResourceDLL", "Read Registry 'SOFTWARE\\Quorin\\" + name + "\\KRPath'): " + krPath);
  if (krPath.empty()) {
    WriteLog("LoadResourceDLL", std::string("No path found: Set to ") + kScreenSaverInstallFolder);
    return kScreenSaverInstallFolder;
  }
  return AddTrailingSlash(krPath);
}

HMODULE LoadResourceDLL(const std::string& programFile) {
  WriteLog("LoadResourceDLL", "application.exename: " + programFile);
  const std::string folder = ResourceLibraryFolder(programFile);
  const std::string file = folder + kResourceLibraryName;
  WriteLog("LoadResourceDLL", "Loading Library: " + file);
  if (!IsExeProgramFile(programFile) && !FileExistsSafe(file)) {
    ShowMessageBox("The resource file, Kestrune.dll, cannot be located in the folder, " + folder +
                       ".  Please reinstall Kestrune.",
                   MB_OK | MB_ICONINFORMATION);
    WriteLog("LoadResourceDLL", "Library File Missing: " + file);
  }
  // Loaded by its full path as resources only: no code of a file of that name can run in the program.
  return LoadLibraryExW(kit::Widen(file).c_str(), nullptr,
                        LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

void InitialCode() {
  std::call_once(gInitialised, [] {
    const std::string programFile = ProgramFile();
    Identity identity = DefaultIdentity();
    try {
      gLibrary.reset(LoadResourceDLL(programFile));
      identity = ReadIdentity(gLibrary.get());
    } catch (const std::exception& e) {
      WriteLog("InitialCode", std::string("Error: ") + e.what());
    }
    {
      std::lock_guard lock(gIdentityMutex);
      gIdentity = identity;
    }
    FolderChoiceInputs inputs;
    inputs.programFile = programFile;
    inputs.appName = identity.appName;
    inputs.defaultInstallFolder = identity.defaultInstallFolder;
    if (!IsExeProgramFile(programFile)) inputs.krPath = ReadKRPath(identity.appName);
    inputs.appDataFolder = GetShellFolder("APPDATA");
    inputs.tempFolder = GetTempFolder();
    SetAppFolders(ChooseAppFolders(inputs));
  });
}

Identity CurrentIdentity() {
  std::lock_guard lock(gIdentityMutex);
  return gIdentity;
}

HMODULE ResourceLibrary() { return gLibrary.get(); }

void FreeResourceLibrary() { gLibrary.reset(); }

}  // namespace kestrune
