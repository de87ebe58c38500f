// Text, Boolean, number and control routines.
#include "app/workspace/LocaleFormats.h"
#include "app/workspace/Qroutine.h"

#include <gtest/gtest.h>

#include <string>

namespace kestrune {
namespace {

struct ReplaceCase {
  const char* text;
  const char* oldText;
  const char* newText;
  const char* expected;
};

// Replacing repeats until the old text no longer occurs. Traced: "abab" with "ab" to "ba" gives
// "baba", which again holds "ab", so the result is "bbaa". A replacement that contains the
// searched text is still applied only once per original occurrence.
TEST(Qroutine, ReplaceTextReplacesUntilNoneIsLeft) {
  const ReplaceCase cases[] = {
      {"aabb", "ab", "", ""},            // each removal joins a new pair
      {"a-b", "-", "--", "a--b"},        // the replacement holds the searched text: once per occurrence
      {"x-y-z", "-", "--", "x--y--z"},
      {"abab", "ab", "ba", "bbaa"},      // a replacement creates an occurrence before the replaced place
      {"aaaa", "aa", "a", "a"},
      {"Photo 1", "1", "2", "Photo 2"},
      {"", "a", "b", ""},
      {"abc", "", "x", "abc"},           // nothing to look for: unchanged
      {"abc", "d", "x", "abc"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceText(c.text, c.oldText, c.newText), c.expected) << c.text << " / " << c.oldText;
    // StripText and RemoveText are checked only where the replacement is empty; there they must
    // agree with ReplaceText.
    if (std::string(c.newText).empty()) {
      EXPECT_EQ(StripText(c.text, c.oldText), c.expected) << c.text;
      EXPECT_EQ(RemoveText(c.text, c.oldText), c.expected) << c.text;
    }
  }
  // ReplaceCharText makes a single pass: each ';' becomes "; " and is not looked at again.
  EXPECT_EQ(ReplaceCharText("a;b;c", ';', "; "), "a; b; c");
  EXPECT_EQ(ReplaceCharText("aab", 'a', ""), "b");
}

// TextFrom drops the first n characters and TextLeft keeps them. n of zero or below gives the
// whole text and an empty one; n at or past the end gives the reverse. Counting is by whole UTF-8
// characters.
TEST(Qroutine, PartsOfTextsCountWholeCharacters) {
  struct Case {
    const char* text;
    int n;
    const char* from;
    const char* left;
  };
  const Case cases[] = {
      {"abc", 0, "abc", ""},   {"abc", -2, "abc", ""},  {"abc", 1, "bc", "a"},
      {"abc", 5, "", "abc"},   {"abc", 3, "", "abc"},
      {"\xC3\xA9t\xC3\xA9", 1, "t\xC3\xA9", "\xC3\xA9"},  // "été": never half a character
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextFrom(c.text, c.n), c.from) << c.text << " " << c.n;
    EXPECT_EQ(TextLeft(c.text, c.n), c.left) << c.text << " " << c.n;
  }
  // Both split at the first separator, so "a=b=c" gives "b=c"; without a separator both return the
  // whole text.
  EXPECT_EQ(TextBefore("name@host.com", "@"), "name");
  EXPECT_EQ(TextAfter("name@host.com", "@"), "host.com");
  EXPECT_EQ(TextBefore("no sign", "@"), "no sign");
  EXPECT_EQ(TextAfter("no sign", "@"), "no sign");
  EXPECT_EQ(TextAfter("a=b=c", "="), "b=c");
}

TEST(Qroutine, SmallTextHelpers) {
  // Every non-digit is dropped, the extension's "8" included.
  EXPECT_EQ(DigitsOnly("(555) 123-4567 x8"), "55512345678");
  EXPECT_EQ(DigitsOnly("none"), "");
  EXPECT_TRUE(ContainsTextCI("C:\\Photos\\Holiday.JPG", ".jpg"));
  EXPECT_TRUE(ContainsTextCI("\xC3\x89T\xC3\x89", "\xC3\xA9t"));  // "ÉTÉ" holds "ét"
  EXPECT_FALSE(ContainsTextCI("photo", "photos"));
  EXPECT_EQ(TextOrDefault("", "none"), "none");
  EXPECT_EQ(TextOrDefault("set", "none"), "set");
  EXPECT_EQ(AppendIfNotEmpty("", ", "), "");
  EXPECT_EQ(AppendIfNotEmpty("Smith", ", "), "Smith, ");
  EXPECT_EQ(TextIf("shown", true), "shown");
  EXPECT_EQ(TextIf("shown", false), "");
  // CharArrayToText stops at the first NUL or at the limit, whichever comes first.
  const char buffer[8] = {'a', 'b', 'c', '\0', 'x', 'y', 'z', 'w'};
  EXPECT_EQ(CharArrayToText(buffer, 8), "abc");
  EXPECT_EQ(CharArrayToText(buffer, 2), "ab");
  const char full[4] = {'w', 'x', 'y', 'z'};  // no terminator: the limit ends it
  EXPECT_EQ(CharArrayToText(full, 4), "wxyz");
}

// The escaped opening tag is found regardless of case, and the value runs to the escaped closing
// tag or to the end of the text.
TEST(Qroutine, EscapedTagValueIgnoresCaseOfTheTags) {
  struct Case {
    const char* text;
    const char* tag;
    const char* expected;
  };
  const Case cases[] = {
      {"&lt;PID&gt;12345&lt;/PID&gt;", "PID", "12345"},
      {"x&lt;pid&gt;12345&lt;/pid&gt;y", "PID", "12345"},     // other case: still the value, not the whole text
      {"&lt;Pid&gt;12345&lt;/PID&gt;", "pid", "12345"},
      {"&lt;PID&gt;12345", "PID", "12345"},                      // no closing tag: up to the end
      {"&lt;ALBUM&gt;7&lt;/ALBUM&gt;", "PID", ""},              // missing tag: empty
      {"", "PID", ""},
      {"&lt;A&gt;1&lt;/A&gt;&lt;A&gt;2&lt;/A&gt;", "A", "1"},  // the first one
  };
  for (const auto& c : cases) EXPECT_EQ(GetEscapedTagValue(c.text, c.tag), c.expected) << c.text;
}

TEST(Qroutine, DollarsHaveTwoDecimalsAndTheLocaleSeparator) {
  struct Case {
    double amount;
    const char* us;
    const char* german;
  };
  // The minus sign follows the dollar sign, so -1.5 becomes "$-1.50".
  const Case cases[] = {
      {1234.5, "$1234.50", "$1234,50"},  // no thousands separator
      {0, "$0.00", "$0,00"},
      {0.125, "$0.13", "$0,13"},         // exact four-decimal amounts round half away from zero
      {19.994, "$19.99", "$19,99"},
      {-1.5, "$-1.50", "$-1,50"},
  };
  for (const auto& c : cases) {
    PinFormatLocale(L"en-US");
    EXPECT_EQ(FormatDollars(Currency::FromDouble(c.amount)), c.us) << c.amount;
    PinFormatLocale(L"de-DE");
    EXPECT_EQ(FormatDollars(Currency::FromDouble(c.amount)), c.german) << c.amount;
  }
  PinFormatLocale(L"");
}

TEST(Qroutine, EmailAddressRules) {
  struct Case {
    const char* text;
    bool valid;
  };
  // "j@." is valid: the "@" is neither first nor last, a dot exists and is not first, and there is
  // no blank.
  const Case cases[] = {
      {"jo@example.com", true},
      {"j.o@example", true},       // only the first dot counts, and it may stand before the "@"
      {"jo@host", false},          // no dot at all
      {".jo@example.com", false},  // a dot first
      {"@example.com", false},
      {"jo@", false},              // "@" last
      {"j@.", true},
      {"jo @example.com", false},  // a blank
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsValidEmailAddress(c.text), c.valid) << c.text;
}

TEST(Qroutine, BooleansAsRegistryTexts) {
  EXPECT_EQ(BoolToText(true), "True");
  EXPECT_EQ(BoolToText(false), "False");
  struct Case {
    const char* text;
    bool withTrueDefault;
    bool withFalseDefault;
  };
  // Only "true" or "false" in any case, with nothing around them, are read. Anything else, leading
  // blank included, gives the default, which is why those cases differ between the two columns.
  const Case cases[] = {
      {"true", true, true}, {"TRUE", true, true},   {"False", false, false}, {"fAlSe", false, false},
      {" true", true, false}, {"yes", true, false}, {"1", true, false},      {"", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToBool(c.text, true), c.withTrueDefault) << "[" << c.text << "]";
    EXPECT_EQ(TextToBool(c.text, false), c.withFalseDefault) << "[" << c.text << "]";
  }
  EXPECT_EQ(HigherOf(-3, 2), 2);
  EXPECT_EQ(HigherOf(7, 7), 7);
}

TEST(Qroutine, ScalingRoundsHalvesToEven) {
  struct Case {
    int n;
    int ppi;
    int expected;
  };
  // The result is n*ppi/96 rounded half to even. Traced: 25*120/96 = 31.25 gives 31, 3*48/96 = 1.5
  // gives 2, 5*48/96 = 2.5 gives 2, and -3*48/96 = -1.5 gives -2.
  const Case cases[] = {
      {288, 120, 360}, {288, 96, 288}, {394, 144, 591}, {25, 120, 31},  // 31.25
      {1, 48, 0},      {3, 48, 2},     {5, 48, 2},      {-1, 48, 0},    {-3, 48, -2},
  };
  for (const auto& c : cases) EXPECT_EQ(ScaleToDPI(c.n, c.ppi), c.expected) << c.n << " at " << c.ppi;
}

TEST(Qroutine, FocusGoesOnlyToEnabledVisibleControls) {
  // The form is visible so focus can move among its children.
  HWND form = CreateWindowExW(0, L"STATIC", L"form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(form, nullptr);
  const auto edit = [&](DWORD style, int y) {
    return CreateWindowExW(0, L"EDIT", L"holiday", WS_CHILD | style, 10, y, 200, 20, form, nullptr, nullptr, nullptr);
  };
  HWND enabled = edit(WS_VISIBLE, 10);
  HWND disabled = edit(WS_VISIBLE | WS_DISABLED, 40);
  HWND hidden = edit(0, 70);
  HWND other = edit(WS_VISIBLE, 100);
  SafeSetFocus(other);
  EXPECT_EQ(GetFocus(), other);
  // Focus is set directly so the next checks show SafeSetFocus leaving it where it was for
  // disabled and hidden controls.
  SetFocus(enabled);
  SafeSetFocus(disabled);
  EXPECT_EQ(GetFocus(), enabled);
  SafeSetFocus(hidden);
  EXPECT_EQ(GetFocus(), enabled);
  SafeSetFocus(nullptr);
  // Selecting all works on a hidden edit too; the expected end, 7, is the length of "holiday".
  SelectAllInEdit(hidden);
  // start and end begin at wrong values so a selection that was never set fails the checks.
  DWORD start = 1;
  DWORD end = 0;
  SendMessageW(hidden, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 7u);
  DestroyWindow(form);
}

}  // namespace
}  // namespace kestrune
