// A local date and time for tests, whole seconds.
#pragma once

#include <windows.h>

namespace kestrune::testing {

inline SYSTEMTIME LocalTime(WORD year, WORD month, WORD day, WORD hour, WORD minute, WORD second) {
  SYSTEMTIME st{};
  st.wYear = year;
  st.wMonth = month;
  st.wDay = day;
  st.wHour = hour;
  st.wMinute = minute;
  st.wSecond = second;
  return st;
}

}  // namespace kestrune::testing
