// Reading, checking and writing the general settings.
#include "app/Settings.h"

#include "app/AppFolders.h"
#include "app/Identity.h"
#include "app/ServiceAddresses.h"
#include "app/SettingsKey.h"
#include "app/TraceLog.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/Qroutine.h"

#include <climits>
#include <optional>
#include <stdexcept>

namespace kestrune {
namespace {

constexpr char kEmailUploadPage[] = "/ZMAddressUpload.jsp";
constexpr int kShortestAddress = 8;  // shorter service addresses are taken as unset

// Raised inside reading to stop it at an invalid value.
class ReadingStop : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A whole decimal integer (optional sign, digits only); nullopt for anything else or too many digits.
std::optional<long long> ParseDecimal(std::string_view text) {
  // i skips one leading sign. Empty text and a lone sign both leave no digits, and the next line
  // rejects them before text[0] is read.
  std::size_t i = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
  // At most 18 digits, so the value stays below 10^18 and cannot overflow a long long. A 19-digit
  // number yields nullopt.
  if (i == text.size() || text.size() - i > 18) return std::nullopt;
  long long value = 0;
  for (std::size_t j = i; j < text.size(); ++j) {
    if (text[j] < '0' || text[j] > '9') return std::nullopt;
    value = value * 10 + (text[j] - '0');
  }
  // For example, "+42" gives 42, "-7" gives -7, and "12a" or " 5" give nullopt.
  return text[0] == '-' ? -value : value;
}

// Typed reads with defaults; registry failures and wrong value types raise.
class Reader {
 public:
  explicit Reader(const SettingsKey& key) : key_(key) {}

  // Raises on registry failures and wrong value types, like every other Reader read, so any of
  // them can stop ReadAll.
  std::optional<std::string> Text(const char* name) const { return key_.ReadText(name); }
  std::string TextOr(const char* name, const std::string& fallback) const { return Text(name).value_or(fallback); }
  // A missing value reaches TextToBool as "", which is expected to give the fallback.
  bool Boolean(const char* name, bool fallback) const { return TextToBool(Text(name).value_or(""), fallback); }
  // A value outside [low, high] (the setting's range) counts as no number.
  int Integer(const char* name, int fallback, long long low = INT_MIN, long long high = INT_MAX) const {
    const std::optional<std::string> text = Text(name);
    const std::optional<long long> value = text ? ParseDecimal(*text) : std::nullopt;
    // For example, SlideshowDelayPosition "70000" is outside 0 to 65535 and gives 2, and "abc"
    // also gives the fallback.
    return value && *value >= low && *value <= high ? static_cast<int>(*value) : fallback;
  }

 private:
  // Held by reference, so a Reader must not outlive the key it was built on.
  const SettingsKey& key_;
};

std::string DefaultStartUpDirectory(const SettingsContext& context) {
  // New users start in the samples folder when it exists, else in the program folder.
  return DirectoryExistsSafe(context.samplesFolder) ? context.samplesFolder : context.programFolder;
}

// One of the service addresses: the stored one when long enough, else the default.
std::string ServiceAddress(const Reader& reader, const char* name, const std::string& fallback, bool debug,
                           std::vector<std::string>& notices) {
  const std::optional<std::string> stored = reader.Text(name);
  if (!stored || stored->size() < kShortestAddress) return fallback;
  if (debug) notices.push_back(std::string(name) + " set to " + *stored);
  return *stored;
}

void ReadWindowPlacement(const Reader& reader, GeneralSettings& s, const SettingsContext& context) {
  const std::optional<std::string> texts[] = {reader.Text("SPHeight"), reader.Text("SPLeft"), reader.Text("SPWidth"),
                                              reader.Text("SPMax"), reader.Text("SPTop")};
  std::optional<long long> numbers[5];
  bool complete = true;
  for (int i = 0; i < 5; ++i) {
    if (!texts[i]) complete = false;
    // Index 3 is SPMax, a true/false text, so it is only checked for presence and not parsed as a
    // number.
    if (i == 3 || !texts[i]) continue;
    numbers[i] = ParseDecimal(*texts[i]);
    if (!numbers[i] || *numbers[i] < INT_MIN || *numbers[i] > INT_MAX) complete = false;
  }
  const WindowPlacementValues defaults = WindowPlacementDefaults(context.screenWidth);
  if (!complete) {
    // One missing or unreadable value sets all five, so the window is never half placed.
    s.SPHeight = defaults.height;
    s.SPLeft = defaults.left;
    s.SPWidth = defaults.width;
    s.SPMax = defaults.maximised;
    s.SPTop = defaults.top;
    return;
  }
  // Each value is checked against its own screen-based range. Out of range, only that value falls
  // back to a fixed number, not to the screen-dependent default.
  const auto checked = [](long long value, long long low, long long high, int fallback) {
    return value < low || value > high ? fallback : static_cast<int>(value);
  };
  s.SPHeight = checked(*numbers[0], 100, context.screenHeight, 460);
  // For example, on a 1024-pixel-wide screen a stored left of 950 exceeds 924 and becomes 20.
  s.SPLeft = checked(*numbers[1], 0, context.screenWidth - 100, 20);
  s.SPWidth = checked(*numbers[2], 150, context.screenWidth, 624);
  s.SPMax = TextToBool(*texts[3], defaults.maximised);
  s.SPTop = checked(*numbers[4], 0, context.screenHeight - 100, 14);
}

void ReadAll(const Reader& r, GeneralSettings& s, const SettingsContext& context, std::vector<std::string>& notices) {
  const bool debug = context.debugArguments;
  // The web site is read first, because the e-mail upload default below is built from it.
  s.ZelvoWebSite = ServiceAddress(r, "ZelvoWebSite", kDefaultWebSite, debug, notices);
  s.ZelvoUploadURL = ServiceAddress(r, "ZelvoUploadURL", kDefaultUploadURL, debug, notices);
  const std::string registration = r.TextOr("RegistrationPostDetails", "");
  if (!registration.empty()) {
    s.RegistrationPostDetails = registration;
    if (debug) notices.push_back("RegistrationPostDetails set to " + registration);
  }
  s.ZelvoUploadEmailURL =
      ServiceAddress(r, "ZelvoUploadEmailURL", s.ZelvoWebSite + kEmailUploadPage, debug, notices);
  // A failure here keeps the identity's source id and clears the custom version instead of
  // stopping the rest of the reading.
  try {
    const std::string sourceId = r.TextOr("SourceID", "");
    const std::string customVersion = r.TextOr("CustomVersion", "");
    // An empty stored value falls back to the identity's value.
    s.SourceID = TextOrDefault(sourceId, context.identitySourceId);
    s.CustomVersion = TextOrDefault(customVersion, context.identityCustomVersion);
    if (debug && s.SourceID != context.identitySourceId) notices.push_back("SourceID set to " + s.SourceID);
  } catch (const std::exception&) {
    s.SourceID = context.identitySourceId;
    s.CustomVersion.clear();
  }
  s.DefaultCameraSource = r.TextOr("DefaultCameraSource", "");
  s.LastMoveFolder = r.TextOr("LastMoveFolder", "");
  s.StartUpDirectory = r.TextOr("StartUpDirectory", "");
  // A start-up folder that no longer exists is replaced by the default one.
  if (s.StartUpDirectory.empty() || !DirectoryExistsSafe(s.StartUpDirectory))
    s.StartUpDirectory = DefaultStartUpDirectory(context);
  s.SSMulti = r.Boolean("SSMulti", false);
  s.StartUpDirectorySaveLast = r.Boolean("StartUpDirectorySaveLast", true);
  s.SlideshowDelayPosition = r.Integer("SlideshowDelayPosition", 2, 0, 65535);
  s.SSMultiHorz = r.Integer("SSMultiHorz", 4);
  s.SSMultiVert = r.Integer("SSMultiVert", 3, SHRT_MIN, SHRT_MAX);
  const std::optional<std::string> aspectText = r.Text("AspectRatioSetting");
  const std::optional<long long> aspect = aspectText ? ParseDecimal(*aspectText) : std::nullopt;
  // Only a number outside 0 to 3 stops ReadAll. Fields read so far keep their new values, while
  // later fields keep what ReadSettings set or what they held before. Non-numeric text gives 1.
  if (aspect && (*aspect < 0 || *aspect > 3)) throw ReadingStop("AspectRatioSetting " + *aspectText + " is not 0 to 3");
  s.AspectRatioSetting = aspect ? static_cast<int>(*aspect) : 1;
  s.DeleteToRecycleBin = r.Boolean("DeleteToRecycleBin", true);
  s.ShowDlgProgress = r.Boolean("ShowDlgProgress", true);
  // The stored value is read and discarded, so a registry failure still raises here as for the
  // other values.
  r.Boolean("ShowWelcomeScreen", true);
  s.ShowWelcomeScreen = false;  // the welcome screen is shown no more
  s.Shrink = r.Boolean("Shrink", true);
  s.cancancel = r.Boolean("cancancel", true);
  s.UseExpressPrints = r.Boolean("UseExpressPrints", false);
  s.ShownExpressPrints = r.Boolean("ShownExpressPrints", false);
  s.CheckJPEGAss = r.Boolean("CheckJPEGAss", true);
  s.HideFileExtensions = r.Boolean("HideFileExtensions", true);
  s.EnforceMinimumCropSize = r.Boolean("EnforceMinimumCropSize", true);
  s.UseWindowsMoveCopy = r.Boolean("UseWindowsMoveCopy", true);
  s.ConfirmDeleteFile = r.Boolean("ConfirmDeleteFile", true);
  s.AutomaticCameraDownload = r.Boolean("AutomaticCameraDownload", false);
  s.UseKRforCamera = r.Boolean("UseKRforCamera", true);
  s.DeleteCameraPhotos = r.Boolean("DeleteCameraPhotos", false);
  s.PhotoDirectory = r.TextOr("PhotoDirectory", "");
  s.FolderNameMethod = r.Integer("FolderNameMethod", 0, SHRT_MIN, SHRT_MAX);
  s.FileNameMethod = r.Integer("FileNameMethod", 0, SHRT_MIN, SHRT_MAX);
  s.WPanel = r.Integer("WPanel", DefaultLeftPanelWidth(context.screenWidth, context.pixelsPerInch));
  // A quality outside 1 to 100 (0 asks each time) is no quality: the default, not its remainder modulo 256.
  s.AlwaysUseJPEGComp = r.Integer("AlwaysUseJPEGComp", 95, 0, 100);
  // Read last, after every value that can stop the reading.
  ReadWindowPlacement(r, s, context);
}

}  // namespace

int DefaultLeftPanelWidth(int screenWidth, int pixelsPerInch) {
  // Screens 800 pixels wide or narrower start from 288, wider ones from 394, and both are then
  // scaled to the screen's pixels per inch.
  return ScaleToDPI(screenWidth <= 800 ? 288 : 394, pixelsPerInch);
}

GeneralSettings& ProgramSettings() {
  // Created on the first call and shared by the whole process; every caller gets the same object.
  static GeneralSettings settings;
  return settings;
}

WindowPlacementValues WindowPlacementDefaults(int screenWidth) {
  // Screens wider than 800 pixels get a normal window, narrower ones a maximised one.
  if (screenWidth > 800) return {690, 75, 35, 900, false};
  return {450, 5, 5, 630, true};
}

SettingsContext CurrentSettingsContext(bool debugArguments) {
  const Identity identity = CurrentIdentity();
  SettingsContext context;
  context.appName = identity.appName;
  context.identitySourceId = identity.sourceId;
  context.identityCustomVersion = identity.customVersion;
  // Depends on InitialCode having set the folders; before that the program folder is empty.
  context.programFolder = CurrentAppFolders().programFolder;
  GetFolder(folder_id::Samples, context.samplesFolder);
  context.screenWidth = GetSystemMetrics(SM_CXSCREEN);
  context.screenHeight = GetSystemMetrics(SM_CYSCREEN);
  // When no screen device context is available, pixelsPerInch keeps its default.
  if (HDC screen = GetDC(nullptr)) {
    context.pixelsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
  }
  context.debugArguments = debugArguments;
  return context;
}

SettingsReadResult ReadSettings(GeneralSettings& s, const SettingsContext& context) {
  SettingsReadResult result;
  // The values the rest of the program cannot do without, kept when the key cannot be opened.
  s.ZelvoWebSite = kDefaultWebSite;
  s.ZelvoUploadURL = kDefaultUploadURL;
  s.ZelvoUploadEmailURL = s.ZelvoWebSite + kEmailUploadPage;
  s.SourceID = context.identitySourceId;
  s.CustomVersion = context.identityCustomVersion;
  s.StartUpDirectory = DefaultStartUpDirectory(context);
  const std::optional<SettingsKey> key = SettingsKey::Open(context.appName, true);
  if (!key) {
    WriteLog("ReadSettings", "Error: the settings key " + SettingsKeyPath(context.appName) + " cannot be opened");
    result.status = SettingsStatus::KeyNotOpenedForReading;
    return result;
  }
  try {
    // ReadingStop and registry errors both end up here. The status then reports the stop, and s
    // keeps whatever was read before it.
    ReadAll(Reader(*key), s, context, result.debugNotices);
  } catch (const std::exception& e) {
    WriteLog("ReadSettings", std::string("Error: ") + e.what());
    result.status = SettingsStatus::ReadingStopped;
  }
  return result;
}

SettingsStatus WriteSettings(GeneralSettings& s, const SettingsWriteContext& context) {
  // Any exception while writing stops at that value, and the values written before it stay in the
  // registry.
  const std::optional<SettingsKey> key = SettingsKey::Open(context.appName, true);
  if (!key) {
    WriteLog("writereg", "Error: the settings key " + SettingsKeyPath(context.appName) + " cannot be opened");
    return SettingsStatus::KeyNotOpenedForWriting;
  }
  try {
    const auto text = [&](const char* name, const std::string& value) { key->WriteText(name, value); };
    const auto flag = [&](const char* name, bool value) { key->WriteText(name, BoolToText(value)); };
    const auto number = [&](const char* name, int value) { key->WriteText(name, std::to_string(value)); };
    flag("SSMulti", s.SSMulti);
    flag("cancancel", s.cancancel);
    flag("CheckJPEGAss", s.CheckJPEGAss);
    // Keeps the written number within 0 to 65535, the range the reading accepts; for example, -1
    // is written as 65535.
    number("SlideshowDelayPosition", s.SlideshowDelayPosition & 0xFFFF);
    number("SSMultiHorz", s.SSMultiHorz);
    number("SSMultiVert", s.SSMultiVert);
    text("DefaultCameraSource", s.DefaultCameraSource);
    // For an ".EXE" start with no KRPath yet, the program's folder is recorded, so a start under a
    // screen-saver name can find the installation through KRPath.
    if (IsExeProgramFile(context.programFile) && key->ReadText("KRPath").value_or("").empty())
      text("KRPath", FolderOfPath(context.programFile));
    text("LastMoveFolder", s.LastMoveFolder);
    flag("StartUpDirectorySaveLast", s.StartUpDirectorySaveLast);
    flag("UseExpressPrints", s.UseExpressPrints);
    flag("ShownExpressPrints", s.ShownExpressPrints);
    flag("Shrink", s.Shrink);
    flag("HideFileExtensions", s.HideFileExtensions);
    flag("EnforceMinimumCropSize", s.EnforceMinimumCropSize);
    flag("ShowWelcomeScreen", false);
    flag("ShowDlgProgress", s.ShowDlgProgress);
    flag("UseWindowsMoveCopy", s.UseWindowsMoveCopy);
    flag("AutomaticCameraDownload", s.AutomaticCameraDownload);
    flag("ConfirmDeleteFile", s.ConfirmDeleteFile);
    flag("UseKRforCamera", s.UseKRforCamera);
    flag("DeleteCameraPhotos", s.DeleteCameraPhotos);
    number("FolderNameMethod", s.FolderNameMethod);
    number("FileNameMethod", s.FileNameMethod);
    text("PhotoDirectory", s.PhotoDirectory);
    flag("DeleteToRecycleBin", s.DeleteToRecycleBin);
    number("AspectRatioSetting", s.AspectRatioSetting);
    text("Version", context.appName + " v3.0");
    text("Options", "");
    // The folder in use becomes the start-up folder, unless it is on the floppy drive A:.
    if (s.StartUpDirectorySaveLast && !context.currentFolder.empty() && UpperText(context.currentFolder.substr(0, 1)) != "A")
      s.StartUpDirectory = context.currentFolder;
    text("StartUpDirectory", s.StartUpDirectory);
    number("SPHeight", s.SPHeight);
    number("SPWidth", s.SPWidth);
    number("SPLeft", s.SPLeft);
    number("AlwaysUseJPEGComp", s.AlwaysUseJPEGComp);
    flag("SPMax", s.SPMax);
    number("SPTop", s.SPTop);
    number("WPanel", s.WPanel);
  } catch (const std::exception& e) {
    WriteLog("writereg", std::string("Error: ") + e.what());
    return SettingsStatus::WritingFailed;
  }
  return SettingsStatus::Ok;
}

bool ReadResetRequest(const std::string& appName) {
  try {
    const std::optional<SettingsKey> key = SettingsKey::Open(appName, false);
    // A missing key, a missing value or any failure all mean no reset.
    return key && TextToBool(key->ReadText("DoReset").value_or(""), false);
  } catch (const std::exception&) {
    return false;
  }
}

bool ResetRegistry(const std::string& appName) { return DeleteSettingsKey(appName); }

bool WriteResetDone(const std::string& appName) {
  try {
    const std::optional<SettingsKey> key = SettingsKey::Open(appName, true);
    if (!key) return false;
    // A failure to open the key gives false, and an exception while writing gives false as well.
    key->WriteText("DoReset", "False");
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void SaveWindowPositions(GeneralSettings& s, bool skipWhenFullScreen, bool fullScreen, bool maximised,
                         const RECT& bounds) {
  // In full screen with skipping asked for, every stored value, SPMax included, stays unchanged.
  if (skipWhenFullScreen && fullScreen) return;
  // A maximised window records only SPMax, keeping the last normal bounds for when it is restored.
  if (maximised) {
    s.SPMax = true;
    return;
  }
  s.SPMax = false;
  // Size comes from the bounds' extent, e.g. top 14 and bottom 474 give a height of 460.
  s.SPHeight = bounds.bottom - bounds.top;
  s.SPWidth = bounds.right - bounds.left;
  s.SPLeft = bounds.left;
  s.SPTop = bounds.top;
}

}  // namespace kestrune
