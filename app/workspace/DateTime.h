// The program's date-time value: days since 30 December 1899 with the time of day as the fraction, as the
// thumbnail cache keys and file dates carry it.
#pragma once

#include <windows.h>

namespace kestrune {

using TDateTime = double;

TDateTime DateTimeFromSystemTime(const SYSTEMTIME& time);

// The date-time of a file time that is already in local time.
TDateTime DateTimeFromFileTime(const FILETIME& time);

SYSTEMTIME SystemTimeFromDateTime(TDateTime value);

}  // namespace kestrune
