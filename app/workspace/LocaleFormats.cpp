// Locale lookups for the program's number and date texts.
#include "app/workspace/LocaleFormats.h"

#include "kit/text/Utf.h"

#include <mutex>

namespace kestrune {
namespace {

// Holds the locale that number and date texts follow, behind one mutex so a pin and a read on
// different threads never overlap. Each lookup copies the pinned name first and uses the user's
// default locale while the name is empty.
std::mutex gLocaleMutex;
std::wstring gPinnedLocale;  // empty: the user's locale

std::wstring LocaleName() {
  std::lock_guard lock(gLocaleMutex);
  return gPinnedLocale;
}

const wchar_t* NameOrUserDefault(const std::wstring& name) {
  return name.empty() ? LOCALE_NAME_USER_DEFAULT : name.c_str();
}

}  // namespace

void PinFormatLocale(std::wstring localeName) {
  std::lock_guard lock(gLocaleMutex);
  gPinnedLocale = std::move(localeName);
}

std::string DecimalSeparator() {
  const std::wstring name = LocaleName();
  wchar_t buf[8];
  const int n = GetLocaleInfoEx(NameOrUserDefault(name), LOCALE_SDECIMAL, buf, 8);
  // n counts the terminating null, so n - 1 characters are kept. A failure (0) or an empty
  // separator (1) falls back to ".".
  return n > 1 ? kit::Narrow(std::wstring_view(buf, n - 1)) : ".";
}

std::string ShortDateLongTimeText(const SYSTEMTIME& time) {
  const std::wstring name = LocaleName();
  const wchar_t* locale = NameOrUserDefault(name);
  wchar_t date[128];
  wchar_t clock[128];
  const int nd = GetDateFormatEx(locale, DATE_SHORTDATE, &time, nullptr, date, 128, nullptr);
  const int nt = GetTimeFormatEx(locale, 0, &time, nullptr, clock, 128);
  std::wstring text;
  if (nd > 1) text.assign(date, nd - 1);
  text += L' ';
  if (nt > 1) text.append(clock, nt - 1);
  return kit::Narrow(text);
}

}  // namespace kestrune
