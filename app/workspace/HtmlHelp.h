// The program's help through HTML Help ("HHCtrl.OCX" from the system folder), bound at program start and
// freed at its end; without the library or its entry, help requests do nothing.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune {

void LoadHtmlHelp();
void FreeHtmlHelp();
// Shows a topic of a help file ("file.chm>window type"), owned by owner.
void ShowHelpTopic(HWND owner, const std::string& file, const std::string& topic);

}  // namespace kestrune
