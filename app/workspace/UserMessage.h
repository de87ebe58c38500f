// The program's plain message boxes (information, warning, questions), captioned with the application title.
#pragma once

#include <windows.h>

#include <functional>
#include <string_view>

namespace kestrune {

inline constexpr char kApplicationTitle[] = "Kestrune";

// Shows a modal message box owned by the thread's active window; type takes the MB_ flags of MessageBox.
// Returns the button pressed (IDOK, IDCANCEL, IDYES...).
int ShowMessageBox(std::string_view text, UINT type);

// Replaces the box by a function for tests, which must answer without a user; an empty function restores
// the real box.
using MessageBoxHook = std::function<int(std::string_view text, UINT type)>;
void SetMessageBoxHook(MessageBoxHook hook);

}  // namespace kestrune
