// What the running copy does with the arguments a second start handed over. Everything handed over is
// checked first: a photo must be an existing file, a camera hand-over must name a drive letter A-Z, and
// nothing handed over can reach the screen-saver password change.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kestrune {

enum class HandOverAction {
  Nothing,
  CameraDrive,          // "/usbstg:" and a drive letter: the camera hand-over of that drive
  ScreenSaverSettings,  // the screen-saver settings dialog
  ShowFile,             // show the photo
  ScreenSaver,          // run the screen saver in the main window
  AboutBox,
};

struct HandOverDecision {
  HandOverAction action = HandOverAction::Nothing;
  std::string argument;  // the drive letter (upper case) or the photo's path
};

// Whether the text asks for the camera hand-over: it contains "/usbstg:" in any case.
bool IsCameraHandOver(const std::string& argument);
// The drive letter that follows "/usbstg:" (one letter A-Z in any case, blanks after it ignored), upper
// case; 0 when no single letter follows.
char CameraDriveOf(const std::string& argument);

HandOverDecision DecideHandOver(const std::vector<std::string>& parameters,
                                const std::function<bool(const std::string&)>& fileExists);

}  // namespace kestrune
