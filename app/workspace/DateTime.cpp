// Conversions between system times and the day-count date-time.
#include "app/workspace/DateTime.h"

#include <cmath>
#include <cstdint>

namespace kestrune {
namespace {

constexpr double kTicksPerDay = 864000000000.0;    // 100 ns ticks
constexpr double kDaysFrom1601To1899 = 109205.0;  // 1 January 1601 to 30 December 1899

}  // namespace

TDateTime DateTimeFromFileTime(const FILETIME& time) {
  const std::uint64_t ticks = (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  return static_cast<double>(ticks) / kTicksPerDay - kDaysFrom1601To1899;
}

TDateTime DateTimeFromSystemTime(const SYSTEMTIME& time) {
  FILETIME ft{};
  if (!SystemTimeToFileTime(&time, &ft)) return 0;
  return DateTimeFromFileTime(ft);
}

SYSTEMTIME SystemTimeFromDateTime(TDateTime value) {
  // Rounded to the millisecond so that a value made from a system time converts back to the same one.
  const double ms = std::round((value + kDaysFrom1601To1899) * 86400000.0);
  const std::uint64_t ticks = static_cast<std::uint64_t>(ms < 0 ? 0 : ms) * 10000;
  FILETIME ft{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME st{};
  FileTimeToSystemTime(&ft, &st);
  return st;
}

}  // namespace kestrune
