// The main window's private window messages that this part of the program posts or handles.
#pragma once

#include <windows.h>

namespace kestrune {

// Posted by the idle pass for a pending camera source. WPARAM: the main window's launch text (a
// zero-terminated UTF-8 text the window owns and keeps until the next hand-over); LPARAM: 0.
inline constexpr UINT WM_LAUNCH_USB = 2007;

}  // namespace kestrune
