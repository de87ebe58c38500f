// How the program file's name and its first two start arguments choose what runs: the communications
// module alone, the photo program, or a mode of the screen-saver parser, each with the forms of that mode.
#pragma once

#include "app/screensaver/SS_Init.h"

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

enum class StartKind {
  CommModule,           // "/xc": load and start the communications module, then end
  PasswordChange,       // mode 0 (done inside the parser)
  Preview,              // mode 1: draw into the window given by handle
  ScreenSaverSettings,  // mode 2
  PhotoProgram,         // mode 3
  ScreenSaver,          // mode 4
  AboutBox,             // mode 5
};

struct StartPlan {
  StartKind kind;
  bool throughParser;  // the parser decides (and guards the screen-saver modes, or ends the process)
};

// The photo program without asking the parser: a program file named ".EXE" (in any case) started with no
// argument, with "/usbstg:" (in any case) in its first argument, or with the switch "/UNINSTALL" or
// "/RESET" (in any case).
bool StartsPhotoProgramDirectly(const std::string& programFile, std::string_view firstArgument);

StartKind StartKindOf(TStartMode mode);

// The plan for a start; kind is what the parser will find when throughParser is set.
StartPlan PlanStart(const std::string& programFile, std::string_view firstArgument);

// The page the screen-saver settings dialog opens on: "/Z" in any case opens its settings.
enum class SettingsPage { Settings, Collections };
SettingsPage SettingsPageOf(std::string_view secondArgument);

// The window a preview draws into, from its decimal handle; nullopt for a text that is no number.
std::optional<HWND> PreviewWindowOf(std::string_view text);

}  // namespace kestrune
