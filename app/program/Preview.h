// The screen-saver preview inside the system's display dialog: the program's picture (or its name) in
// the given window, with black specks that gather until the picture is drawn afresh.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune {

// Waits until the window is visible, then draws into it until it is hidden (or gone). pictureFile is the
// Windows bitmap shown when it exists.
void RunPreview(HWND target, const std::string& pictureFile);

}  // namespace kestrune
