// What the running copy does with a second start's arguments.
#include "app/workspace/HandOver.h"

#include "app/screensaver/SS_Init.h"
#include "app/workspace/Qroutine.h"

namespace kestrune {

namespace {
// The switch is upper case because both functions compare it with the upper-cased argument.
constexpr char kCameraSwitch[] = "/USBSTG:";
}

bool IsCameraHandOver(const std::string& argument) {
  return UpperText(argument).find(kCameraSwitch) != std::string::npos;
}

char CameraDriveOf(const std::string& argument) {
  const std::string upper = UpperText(argument);
  const std::size_t at = upper.find(kCameraSwitch);
  if (at == std::string::npos) return 0;
  // sizeof minus one skips the switch without its terminator. For "/usbstg:e ", the rest is "E ",
  // trimmed to "E". A leading blank leaves two characters, which gives 0.
  std::string rest = upper.substr(at + sizeof kCameraSwitch - 1);
  while (!rest.empty() && (rest.back() == ' ' || rest.back() == '\t')) rest.pop_back();
  if (rest.size() != 1) return 0;
  return rest[0] >= 'A' && rest[0] <= 'Z' ? rest[0] : 0;
}

HandOverDecision DecideHandOver(const std::vector<std::string>& parameters,
                                const std::function<bool(const std::string&)>& fileExists) {
  // Only the first parameter is examined; an empty list means nothing to do.
  if (parameters.empty()) return {};
  const std::string& first = parameters[0];
  // The camera switch is tested before the start mode, and a camera argument without a valid drive
  // does nothing.
  if (IsCameraHandOver(first)) {
    const char drive = CameraDriveOf(first);
    if (!drive) return {};
    return {HandOverAction::CameraDrive, std::string(1, drive)};
  }
  switch (StartModeOf(first)) {
    case TStartMode::_CONFIG:
      return {HandOverAction::ScreenSaverSettings, {}};
    case TStartMode::_Kestrune:
      // A photo path is shown only when the caller's check finds the file; otherwise nothing
      // happens.
      if (fileExists(first)) return {HandOverAction::ShowFile, first};
      return {};
    case TStartMode::_screensaver:
      return {HandOverAction::ScreenSaver, {}};
    case TStartMode::_about:
      return {HandOverAction::AboutBox, {}};
    default:  // the password change and the preview are no business of the running copy
      return {};
  }
}

}  // namespace kestrune
