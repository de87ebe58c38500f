// How the program file's name and the first arguments choose what runs.
#include "app/program/StartPlan.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// The two program files the table uses: with an empty first argument, the ".scr" path opens the
// screen-saver settings and the other opens the photo program.
constexpr char kExe[] = "C:\\Program Files\\Kestrune\\Kestrune.exe";
constexpr char kSaver[] = "C:\\Windows\\System32\\Kestrune Photos.scr";

// One table row: what labels the row in failure output, and kind and throughParser are the plan
// PlanStart must return for programFile and first.
struct PlanCase {
  const char* what;
  const char* programFile;
  const char* first;
  StartKind kind;
  bool throughParser;
};

// googletest finds PrintTo by argument-dependent lookup, so a failing row is named by its what
// text instead of a raw byte dump.
void PrintTo(const PlanCase& c, std::ostream* os) { *os << c.what; }

class Plan : public ::testing::TestWithParam<PlanCase> {};

// Kind and parser flag are checked separately, so a row can fail on either one alone.
TEST_P(Plan, ChoosesTheModeAndWhetherTheParserDecides) {
  const PlanCase& c = GetParam();
  const StartPlan plan = PlanStart(c.programFile, c.first);
  EXPECT_EQ(plan.kind, c.kind) << c.what;
  EXPECT_EQ(plan.throughParser, c.throughParser) << c.what;
}

// Case matters for some matches and not for others: "/xc" loads the communications module, but
// "/XC" falls through the parser to the screen saver. The extension, "/usbstg:" and "/uninstall"
// match in any case. Under the screen-saver name, a camera hand-over or "/UNINSTALL" runs the
// screen saver and no longer opens the photo program.
INSTANTIATE_TEST_SUITE_P(
    Table, Plan,
    ::testing::Values(
        PlanCase{"/xc loads the communications module", kExe, "/xc", StartKind::CommModule, false},
        PlanCase{"/XC is any other argument", kExe, "/XC", StartKind::ScreenSaver, true},
        PlanCase{"the program with no argument", kExe, "", StartKind::PhotoProgram, false},
        PlanCase{"the extension in any case", "C:\\KR\\KESTRUNE.Exe", "", StartKind::PhotoProgram, false},
        PlanCase{"a camera hand-over", kExe, "/usbstg:E", StartKind::PhotoProgram, false},
        PlanCase{"a camera hand-over in other case", kExe, "/USBSTG:e", StartKind::PhotoProgram, false},
        PlanCase{"a photo goes through the parser to the photo program", kExe, "C:\\Photos\\sea.jpg",
                 StartKind::PhotoProgram, true},
        PlanCase{"a network photo likewise", kExe, "\\\\server\\photos\\sea.jpg", StartKind::PhotoProgram, true},
        PlanCase{"/DEBUG reaches the photo program through the parser", kExe, "/DEBUG", StartKind::PhotoProgram, true},
        PlanCase{"/UNINSTALL reaches the photo program", kExe, "/uninstall", StartKind::PhotoProgram, false},
        PlanCase{"/RESET reaches the photo program", kExe, "/RESET", StartKind::PhotoProgram, false},
        PlanCase{"a screen-saver name with no argument configures", kSaver, "", StartKind::ScreenSaverSettings, true},
        PlanCase{"a screen-saver name with a camera hand-over runs the screen saver", kSaver, "/usbstg:E",
                 StartKind::ScreenSaver, true},
        PlanCase{"a screen-saver name with /UNINSTALL runs the screen saver", kSaver, "/UNINSTALL",
                 StartKind::ScreenSaver, true},
        PlanCase{"/S runs the screen saver", kSaver, "/S", StartKind::ScreenSaver, true},
        PlanCase{"/P previews", kSaver, "/P", StartKind::Preview, true},
        PlanCase{"/C configures", kSaver, "/c", StartKind::ScreenSaverSettings, true},
        PlanCase{"/A changes the password", kSaver, "/A", StartKind::PasswordChange, true},
        PlanCase{"/? shows the about box", kExe, "/?", StartKind::AboutBox, true},
        PlanCase{"a screen-saver name with a photo opens the photo program", kSaver, "D:\\a.jpg",
                 StartKind::PhotoProgram, true}));

// Only the exact text "/z", in either case, opens the Settings page; the empty argument and a
// longer text starting with it, such as "/Zed", open Collections.
TEST(StartPlan, TheSettingsDialogOpensOnItsSettingsOnlyForZ) {
  EXPECT_EQ(SettingsPageOf("/z"), SettingsPage::Settings);
  EXPECT_EQ(SettingsPageOf("/Z"), SettingsPage::Settings);
  EXPECT_EQ(SettingsPageOf(""), SettingsPage::Collections);
  EXPECT_EQ(SettingsPageOf("/Zed"), SettingsPage::Collections);
}

// "4660" gives the handle whose value is 4660. An empty text, trailing letters, a hex prefix or a
// leading space each give a null handle, so only plain decimal digits count.
TEST(StartPlan, APreviewWindowIsADecimalNumber) {
  EXPECT_EQ(PreviewWindowOf("4660"), reinterpret_cast<HWND>(static_cast<INT_PTR>(4660)));
  for (const char* text : {"", "12ab", "0x1234", " 12", "abc"}) EXPECT_FALSE(PreviewWindowOf(text)) << text;
}

}  // namespace
