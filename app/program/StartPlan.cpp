// How a start chooses what runs.
#include "app/program/StartPlan.h"

#include "app/AppFolders.h"
#include "app/workspace/Qroutine.h"

#include <charconv>
#include <cstdint>

namespace kestrune {

bool StartsPhotoProgramDirectly(const std::string& programFile, std::string_view firstArgument) {
  // Any other program file, such as one named ".scr", goes through the parser unless its argument
  // is "/xc".
  if (!IsExeProgramFile(programFile)) return false;
  const std::string upper = UpperText(firstArgument);
  // "/USBSTG:" may appear anywhere in the first argument, while the other two switches must match
  // the whole argument.
  return upper.empty() || upper.find("/USBSTG:") != std::string::npos || upper == "/UNINSTALL" || upper == "/RESET";
}

StartKind StartKindOf(TStartMode mode) {
  switch (mode) {
    case TStartMode::_setpwd: return StartKind::PasswordChange;
    case TStartMode::_preview: return StartKind::Preview;
    case TStartMode::_CONFIG: return StartKind::ScreenSaverSettings;
    case TStartMode::_Kestrune: return StartKind::PhotoProgram;
    case TStartMode::_about: return StartKind::AboutBox;
    // _screensaver falls through to the shared return, and so does any value not listed.
    case TStartMode::_screensaver: break;
  }
  return StartKind::ScreenSaver;
}

StartPlan PlanStart(const std::string& programFile, std::string_view firstArgument) {
  // This comparison is case-sensitive, so "/XC" does not match; it is checked before the program
  // file's name, so "/xc" works under any name.
  if (firstArgument == "/xc") return {StartKind::CommModule, false};
  if (StartsPhotoProgramDirectly(programFile, firstArgument)) return {StartKind::PhotoProgram, false};
  // The kind here is only this side's reading; the program block replaces it with the mode the
  // parser returns.
  return {StartKindOf(StartModeOf(firstArgument)), true};
}

SettingsPage SettingsPageOf(std::string_view secondArgument) {
  // Any other text, including an empty one, opens the collections page.
  return UpperText(secondArgument) == "/Z" ? SettingsPage::Settings : SettingsPage::Collections;
}

std::optional<HWND> PreviewWindowOf(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  // Accepts only a whole decimal number, with an optional leading '-': "notanumber" and "12ab"
  // give nullopt, while "1" passes and is refused later by RunPreview's window checks.
  const auto [ptr, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || ptr != end) return std::nullopt;
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
}

}  // namespace kestrune
