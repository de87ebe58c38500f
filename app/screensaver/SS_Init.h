// The start mode from the first two start arguments, as the system starts a screen saver ("/S", "/C",
// "/P hwnd", "/A hwnd"), with the one-copy guard of the screen-saver modes and the password change.
#pragma once

#include "kit/win/UniqueHandle.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

enum class TStartMode : std::uint8_t {
  _setpwd = 0,       // change the screen-saver password (done by the parser)
  _preview = 1,      // draw a preview into the window given as the second argument
  _CONFIG = 2,       // the screen-saver settings dialog
  _Kestrune = 3,     // the photo program
  _screensaver = 4,  // run the screen saver
  _about = 5,        // the about box
};

// The program-wide start mode, set by the program block before any form exists (the photo program until
// then); the main window's set-up reads it again.
TStartMode& ProgramStartMode() noexcept;

// The mode the first argument asks for: tested in a fixed order, a later match winning.
TStartMode StartModeOf(std::string_view firstArgument);

// The start mode of the arguments. Mode 0 changes the password through MPR.DLL (the second argument is the
// parent window in decimal; a second argument that is no number raises std::invalid_argument). Modes 2, 4
// and 5 create the semaphore baseName + "Semaphore" and return it; when another copy holds it, no handle is
// returned. With canHalt the process ends where another copy already runs and after the password change.
kit::UniqueKernelHandle GetScreenSaverMode(std::string_view firstArgument, std::string_view secondArgument,
                                           const std::string& baseName, bool canHalt, TStartMode& mode);

}  // namespace kestrune
