// The locale whose conventions (decimal separator, date and time texts) the program's own formats follow.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune {

// Formats follow the user's locale unless a locale name such as L"en-US" is pinned; tests pin one so that
// their expected texts do not depend on the machine. An empty name returns to the user's locale.
void PinFormatLocale(std::wstring localeName);

// The locale's decimal separator ("." when the locale cannot be read).
std::string DecimalSeparator();

// The platform's date-time text: the short date, a blank and the long time.
std::string ShortDateLongTimeText(const SYSTEMTIME& time);

}  // namespace kestrune
