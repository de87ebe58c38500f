// Small stateless routines for texts, Booleans, numbers, controls and screen scaling, used by every part of
// the program. Texts are UTF-8; "characters" are whole characters, never part of one.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// commdlg.h names its find-and-replace dialog function ReplaceText; the program has no use for that dialog.
#undef ReplaceText

namespace kestrune {

// Text with every occurrence of Sub removed; a removal that joins a new occurrence removes that too.
std::string StripText(std::string text, std::string_view sub);
std::string RemoveText(std::string text, std::string_view sub);

// Replaces the first occurrence of Old by New until none is left, so occurrences that a replacement creates
// are replaced as well. When New itself contains Old, each occurrence of the text as given is replaced once.
std::string ReplaceText(std::string text, std::string_view oldText, std::string_view newText);
std::string ReplaceCharText(std::string text, char ch, std::string_view newText);

std::string TextFrom(std::string_view text, int n);  // without the first n characters
std::string TextLeft(std::string_view text, int n);  // the first n characters
std::string TextBefore(std::string_view text, std::string_view sub);  // all of text when sub is absent
std::string TextAfter(std::string_view text, std::string_view sub);   // all of text when sub is absent
std::string DigitsOnly(std::string_view text);
bool ContainsTextCI(std::string_view text, std::string_view sub);
std::string TextOrDefault(std::string text, std::string defaultText);
std::string AppendIfNotEmpty(std::string_view text, std::string_view suffix);
std::string TextIf(std::string_view text, bool flag);
std::string CharArrayToText(const char* chars, std::size_t max);

// The text upper-cased by the invariant rules of the system (not only a to z).
std::string UpperText(std::string_view text);

// The value between "&lt;Tag&gt;" and "&lt;/Tag&gt;" in entity-escaped XML, the tags matched without regard
// to case; empty when the opening tag is missing, up to the end when the closing tag is.
std::string GetEscapedTagValue(std::string_view text, std::string_view tag);

// A money amount with four decimals, held exactly as whole ten-thousandths.
struct Currency {
  std::int64_t units = 0;
  static Currency FromDouble(double amount);
};

// "$" and the amount with two decimals (half away from zero) and the locale's decimal separator.
std::string FormatDollars(Currency amount);

bool IsValidEmailAddress(std::string_view text);

std::string BoolToText(bool flag);  // "True" or "False"
// "TRUE" or "FALSE" in any case; anything else gives the default.
bool TextToBool(std::string_view text, bool defaultValue);
int HigherOf(int a, int b);

// n / 96 times the screen's pixels per inch, to the nearest integer, a half to the even neighbour.
int ScaleToScreenDPI(int n);
int ScaleToDPI(int n, int pixelsPerInch);

// Focuses the control only when it is enabled and visible.
void SafeSetFocus(HWND control);
// Focuses the edit control and selects all its text.
void SelectAllInEdit(HWND edit);

}  // namespace kestrune
