// Text, Boolean, number and control routines.
#include "app/workspace/Qroutine.h"

#include "app/workspace/LocaleFormats.h"
#include "kit/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrune {
namespace {

// Byte offset just past the first n characters of UTF-8 text (the end when it has fewer).
std::size_t OffsetOfCharacter(std::string_view text, int n) {
  // Each step takes one lead byte and then every continuation byte (10xxxxxx). Example: "aéb" with
  // n = 2 gives 3, because the "é" takes two bytes. With n <= 0 the result is 0.
  std::size_t i = 0;
  for (int counted = 0; i < text.size() && counted < n; ++counted) {
    ++i;
    while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) ++i;
  }
  return i;
}

// Only a to z change. This never alters the bytes of a multi-byte UTF-8 character.
char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool EqualsAsciiNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiUpper(x) == AsciiUpper(y); });
}

// Offset of needle in text from `from` on, letters a to z matched without regard to case.
std::size_t FindAsciiNoCase(std::string_view text, std::string_view needle, std::size_t from = 0) {
  // An empty needle gives npos, not 0, so callers see no match.
  if (needle.empty() || needle.size() > text.size()) return std::string_view::npos;
  for (std::size_t i = from; i + needle.size() <= text.size(); ++i)
    if (EqualsAsciiNoCase(text.substr(i, needle.size()), needle)) return i;
  return std::string_view::npos;
}

}  // namespace

std::string ReplaceText(std::string text, std::string_view oldText, std::string_view newText) {
  if (text.empty() || oldText.empty()) return text;
  if (newText.find(oldText) != std::string_view::npos) {
    // Replacing again would never end: one pass over the text as given.
    std::string out;
    // Example: "aba" with old "a" and new "aa" gives "aabaa". The inserted copies are never
    // searched again.
    std::size_t from = 0;
    for (std::size_t at; (at = text.find(oldText, from)) != std::string::npos; from = at + oldText.size())
      out.append(text, from, at - from).append(newText);
    return out.append(text, from);
  }
  // Nothing before the replaced place changes, so a new occurrence can only begin within the last
  // oldText.size() - 1 characters before it: searching again from there equals searching from the start.
  for (std::size_t at = text.find(oldText); at != std::string::npos;) {
    text.replace(at, oldText.size(), newText);
    // Example: "aab" with old "ab" and new "b". The match at 1 gives "ab". The search restarts at
    // 0, finds "ab" there and gives "b".
    at = text.find(oldText, at >= oldText.size() - 1 ? at - (oldText.size() - 1) : 0);
  }
  return text;
}

// With empty new text, ReplaceText removes repeatedly. "aabb" without "ab" gives "", since
// removing the middle "ab" joins a new one.
std::string StripText(std::string text, std::string_view sub) { return ReplaceText(std::move(text), sub, {}); }

// Same as StripText.
std::string RemoveText(std::string text, std::string_view sub) { return ReplaceText(std::move(text), sub, {}); }

std::string ReplaceCharText(std::string text, char ch, std::string_view newText) {
  // The character is viewed as a one-byte text, so a byte above 127 matches single raw bytes, not
  // whole characters.
  return ReplaceText(std::move(text), std::string_view(&ch, 1), newText);
}

std::string TextFrom(std::string_view text, int n) {
  // An n beyond the character count gives an empty text. TextLeft gives all of the text in that
  // case.
  return n <= 0 ? std::string(text) : std::string(text.substr(OffsetOfCharacter(text, n)));
}

std::string TextLeft(std::string_view text, int n) {
  return n <= 0 ? std::string() : std::string(text.substr(0, OffsetOfCharacter(text, n)));
}

std::string TextBefore(std::string_view text, std::string_view sub) {
  // An empty sub counts as absent, so the whole text comes back rather than an empty part.
  const std::size_t at = sub.empty() ? std::string_view::npos : text.find(sub);
  return std::string(at == std::string_view::npos ? text : text.substr(0, at));
}

std::string TextAfter(std::string_view text, std::string_view sub) {
  const std::size_t at = sub.empty() ? std::string_view::npos : text.find(sub);
  return std::string(at == std::string_view::npos ? text : text.substr(at + sub.size()));
}

std::string DigitsOnly(std::string_view text) {
  std::string out;
  // Only ASCII digits are kept. "-1,234" gives "1234".
  std::copy_if(text.begin(), text.end(), std::back_inserter(out), [](char c) { return c >= '0' && c <= '9'; });
  return out;
}

std::string UpperText(std::string_view text) {
  const std::wstring wide = kit::Widen(text);
  if (wide.empty()) return {};
  // The output buffer has the input's length. The count the call returns trims it. If the call
  // fails, the original bytes are upper-cased for a to z only.
  std::wstring upper(wide.size(), L'\0');
  const int n = LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, wide.data(), static_cast<int>(wide.size()),
                              upper.data(), static_cast<int>(upper.size()), nullptr, nullptr, 0);
  if (n <= 0) {
    std::string ascii(text);
    std::transform(ascii.begin(), ascii.end(), ascii.begin(), AsciiUpper);
    return ascii;
  }
  upper.resize(n);
  return kit::Narrow(upper);
}

bool ContainsTextCI(std::string_view text, std::string_view sub) {
  // Both sides are upper-cased by the same rules. An empty sub always matches, because finding ""
  // gives 0.
  return UpperText(text).find(UpperText(sub)) != std::string::npos;
}

std::string TextOrDefault(std::string text, std::string defaultText) {
  // Only an empty text falls back to the default. Spaces alone count as text.
  return text.empty() ? std::move(defaultText) : std::move(text);
}

std::string AppendIfNotEmpty(std::string_view text, std::string_view suffix) {
  return text.empty() ? std::string() : std::string(text).append(suffix);
}

std::string TextIf(std::string_view text, bool flag) { return flag ? std::string(text) : std::string(); }

std::string CharArrayToText(const char* chars, std::size_t max) {
  // A null pointer gives an empty text. No byte at index max or beyond is read, so a buffer
  // without a terminating NUL is cut at max bytes.
  if (!chars) return {};
  std::size_t n = 0;
  while (n < max && chars[n] != '\0') ++n;
  return std::string(chars, n);
}

std::string GetEscapedTagValue(std::string_view text, std::string_view tag) {
  const std::string open = "&lt;" + std::string(tag) + "&gt;";
  // Example: "&lt;Name&gt;Ann&lt;/NAME&gt;" with tag "name" gives "Ann". The closing tag is
  // searched only after the first opening tag.
  const std::size_t at = FindAsciiNoCase(text, open);
  if (at == std::string_view::npos) return {};
  const std::string_view rest = text.substr(at + open.size());
  const std::size_t end = FindAsciiNoCase(rest, "&lt;/" + std::string(tag) + "&gt;");
  return std::string(end == std::string_view::npos ? rest : rest.substr(0, end));
}

// Rounds to the nearest ten-thousandth, with halves away from zero. 1.23455 gives about 12346
// units, subject to how the double holds it.
Currency Currency::FromDouble(double amount) { return Currency{std::llround(amount * 10000.0)}; }

std::string FormatDollars(Currency amount) {
  const bool negative = amount.units < 0;
  // The negation is done in unsigned arithmetic, so even the most negative int64 has a magnitude.
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(amount.units) : amount.units;
  // Example: 12345 units (1.2345) give (12345 + 50) / 100 = 123 cents, shown as "$1", the
  // separator and "23". -50 units round to 1 cent and show "$-0" and "01". -49 units round to 0
  // and lose the minus.
  const std::uint64_t cents = (magnitude + 50) / 100;  // half away from zero
  char digits[32];
  std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(cents / 100));
  char fraction[4];
  std::snprintf(fraction, sizeof fraction, "%02u", static_cast<unsigned>(cents % 100));
  return std::string("$") + (negative && cents != 0 ? "-" : "") + digits + DecimalSeparator() + fraction;
}

bool IsValidEmailAddress(std::string_view text) {
  if (text.empty() || text.find(' ') != std::string_view::npos) return false;
  const std::size_t dot = text.find('.');
  const std::size_t at = text.find('@');
  // Positions counted from 0: the first dot and the first "@" must not be the first character, and the "@"
  // must not be the last one.
  return dot != std::string_view::npos && dot >= 1 && at != std::string_view::npos && at >= 1 &&
         at + 1 < text.size();
}

std::string BoolToText(bool flag) { return flag ? "True" : "False"; }

bool TextToBool(std::string_view text, bool defaultValue) {
  // An exact match ignoring ASCII case. Surrounding spaces give the default.
  if (EqualsAsciiNoCase(text, "TRUE")) return true;
  if (EqualsAsciiNoCase(text, "FALSE")) return false;
  return defaultValue;
}

int HigherOf(int a, int b) { return a > b ? a : b; }

int ScaleToDPI(int n, int pixelsPerInch) {
  // The product is taken in 64 bits, so a large n times the pixels per inch cannot overflow int.
  const long long product = static_cast<long long>(n) * pixelsPerInch;
  long long quotient = product / 96;
  long long remainder = product % 96;
  if (remainder < 0) {  // floor division, so the remainder counts upward from the quotient
    remainder += 96;
    --quotient;
  }
  // Examples at 144 pixels per inch: n = 1 gives 1 remainder 48, an exact half with odd quotient,
  // so 2. n = 3 gives 4 remainder 48 and stays 4. n = -1 floors to -2 remainder 48 and stays -2.
  if (remainder * 2 > 96 || (remainder * 2 == 96 && (quotient & 1) != 0)) ++quotient;
  return static_cast<int>(quotient);
}

int ScaleToScreenDPI(int n) {
  HDC screen = GetDC(nullptr);
  // Without a screen device context, or with a reading of 0 or less, 96 is used. That returns n
  // unchanged.
  const int ppi = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ReleaseDC(nullptr, screen);
  return ScaleToDPI(n, ppi > 0 ? ppi : 96);
}

void SafeSetFocus(HWND control) {
  // A null, disabled or hidden control is left alone, and focus stays where it was.
  if (control && IsWindowEnabled(control) && IsWindowVisible(control)) SetFocus(control);
}

void SelectAllInEdit(HWND edit) {
  if (!edit) return;
  SetFocus(edit);
  // Focus is set first. A range of 0 to -1 selects all the text.
  SendMessageW(edit, EM_SETSEL, 0, -1);
}

}  // namespace kestrune
