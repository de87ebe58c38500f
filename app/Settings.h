// The program's general settings: text values of its registry key, read once at start-up with their
// defaults and checks, written back when the main window closes and when the options are confirmed.
#pragma once

#include "app/resources/ResourceIds.h"

#include <windows.h>

#include <string>
#include <vector>

namespace kestrune {

// The settings in memory. The initial values are those a setting keeps when reading stops before it; the
// delete safety settings start on, so deletes stay confirmed and undoable whatever happens while reading.
struct GeneralSettings {
  // Read only.
  std::string ZelvoWebSite;
  std::string ZelvoUploadURL;
  std::string RegistrationPostDetails;
  std::string ZelvoUploadEmailURL;
  std::string SourceID;
  std::string CustomVersion;
  // Read and written.
  std::string DefaultCameraSource;
  std::string LastMoveFolder;
  std::string StartUpDirectory;
  bool SSMulti = false;
  bool StartUpDirectorySaveLast = false;
  int SlideshowDelayPosition = 2;  // 0 to 65535
  int SSMultiHorz = 4;
  int SSMultiVert = 3;             // 16-bit
  int AspectRatioSetting = 0;      // 0 free, 1 4x6, 2 5x7, 3 8x10
  bool DeleteToRecycleBin = true;
  bool ShowDlgProgress = true;
  bool ShowWelcomeScreen = false;
  bool Shrink = false;
  bool cancancel = false;
  bool UseExpressPrints = false;
  bool ShownExpressPrints = false;
  bool CheckJPEGAss = false;
  bool HideFileExtensions = false;
  bool EnforceMinimumCropSize = true;
  bool UseWindowsMoveCopy = false;
  bool ConfirmDeleteFile = true;
  bool AutomaticCameraDownload = false;
  bool UseKRforCamera = false;
  bool DeleteCameraPhotos = false;
  std::string PhotoDirectory;
  int FolderNameMethod = 0;   // 16-bit
  int FileNameMethod = 0;     // 16-bit
  int WPanel = 0;             // the left panel's width
  int AlwaysUseJPEGComp = 0;  // JPEG quality 1 to 100 for saving; 0 asks each time
  int SPHeight = 0;
  int SPLeft = 0;
  int SPWidth = 0;
  bool SPMax = false;
  int SPTop = 0;
};

// The program's settings in memory, read by the main window's set-up; every part reads them here.
GeneralSettings& ProgramSettings();

// What reading needs besides the registry.
struct SettingsContext {
  std::string appName;                // names the key
  std::string identitySourceId;       // identity string 11
  std::string identityCustomVersion;  // identity string 12
  std::string programFolder;
  std::string samplesFolder;          // the "Samples" folder
  int screenWidth = 0;
  int screenHeight = 0;
  int pixelsPerInch = 96;
  bool debugArguments = false;  // the first argument is "/DEBUG"
};

// The context of the running program: its identity, folders and primary screen.
SettingsContext CurrentSettingsContext(bool debugArguments);

// Outcome of reading or writing; a failure is the id of the warning the user is shown.
enum class SettingsStatus : unsigned {
  Ok = 0,
  KeyNotOpenedForReading = res::MainSettingsKeyNotReadable,  // every in-memory value kept
  ReadingStopped = res::MainSettingsReadFailed,              // the values after the failure kept
  KeyNotOpenedForWriting = res::MainSettingsKeyNotWritable,
  WritingFailed = res::MainSettingsWriteFailed,
};

struct SettingsReadResult {
  SettingsStatus status = SettingsStatus::Ok;
  // With "/DEBUG", the service values that differ from the built-in ones ("ZelvoWebSite set to ..."), for
  // the caller to show.
  std::vector<std::string> debugNotices;
};

// The default width of the left panel: 288 on screens up to 800 pixels wide, else 394, scaled to the
// screen's pixels per inch.
int DefaultLeftPanelWidth(int screenWidth, int pixelsPerInch);

// The window placement when the stored one is incomplete.
struct WindowPlacementValues {
  int height, left, top, width;
  bool maximised;
};
WindowPlacementValues WindowPlacementDefaults(int screenWidth);

// Reads every general setting in order, with its default and check. An AspectRatioSetting outside 0 to 3
// or a value that cannot be read stops the reading there (ReadingStopped).
SettingsReadResult ReadSettings(GeneralSettings& settings, const SettingsContext& context);

struct SettingsWriteContext {
  std::string appName;
  std::string programFile;    // KRPath is written from it when empty and the program runs as ".EXE"
  std::string currentFolder;  // the current photo folder, the start-up folder when StartUpDirectorySaveLast
};

// Writes every general setting in order (the service values are written before, by their own unit).
SettingsStatus WriteSettings(GeneralSettings& settings, const SettingsWriteContext& context);

// Whether DoReset asks for the key to be deleted at this start.
bool ReadResetRequest(const std::string& appName);
// Deletes the whole key with its subkeys; true when it is gone.
bool ResetRegistry(const std::string& appName);
// Writes DoReset = "False" (the key created); false when that fails.
bool WriteResetDone(const std::string& appName);

// Remembers the window's placement: nothing when skipping in full screen; SPMax alone when maximised; else
// the bounds.
void SaveWindowPositions(GeneralSettings& settings, bool skipWhenFullScreen, bool fullScreen, bool maximised,
                         const RECT& bounds);

}  // namespace kestrune
