// The main window's keyboard table: what each key with its modifiers runs, and what it leaves to others.
#include "app/workspace/KeyTable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kestrune;
using C = KeyCommand;

namespace {

// Bit flags that a row combines with |; the test splits them into the three booleans that
// MainKeyUp takes.
enum Mods : unsigned { None = 0, Alt = 1, Ctrl = 2, Shift = 4 };

// One table row. commands is the exact list expected, in order, and consumed is the result flag
// the row expects.
struct KeyCase {
  const char* what;
  WORD key;
  unsigned mods;
  KeyContext context;
  std::vector<KeyCommand> commands;
  bool consumed;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.what; }

// The captureless lambdas in the rows convert to this function pointer, so each row can build its
// context in one expression from the defaults.
KeyContext With(void (*set)(KeyContext&)) {
  KeyContext c;
  set(c);
  return c;
}

class KeyUp : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyUp, RunsItsCommandsAndConsumesAsTheTableSays) {
  const KeyCase& c = GetParam();
  // Each mask gives 0 or the bit's value, which converts to false or true.
  const KeyUpResult r = MainKeyUp(c.key, c.mods & Alt, c.mods & Ctrl, c.mods & Shift, c.context);
  EXPECT_EQ(r.commands, c.commands) << c.what;
  EXPECT_EQ(r.consumed, c.consumed) << c.what;
}

// kPhoto has only a current photo. kGridMoved adds grid focus and a grid selection that differs
// from the current photo, the state in which an arrow moves and shows.
const KeyContext kPhoto = With([](KeyContext& c) { c.photoCurrent = true; });
const KeyContext kGridMoved = With([](KeyContext& c) {
  c.gridFocused = true;
  c.photoCurrent = true;
  c.gridSelectionDiffers = true;
});

// The rows show that one key gives different commands by modifiers and by context. Ctrl+Shift+S
// saves as and Ctrl+S saves, Alt+Ctrl+Shift+L switches debug mode on in place of rotating left,
// and Escape ends crop before leaving full screen. They also expect Escape in a slide show and
// Down in the grid to come back not consumed, while Left is consumed.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyUp,
    ::testing::Values(
        KeyCase{"Alt+F4 closes the window", VK_F4, Alt, {}, {C::CloseWindow}, false},
        KeyCase{"Ctrl+Shift+S saves as", 'S', Ctrl | Shift, {}, {C::SaveAs}, false},
        KeyCase{"Ctrl+S saves", 'S', Ctrl, {}, {C::Save}, false},
        KeyCase{"Alt+S starts the slide show", 'S', Alt, {}, {C::StartSlideShow}, false},
        KeyCase{"S alone does nothing at all", 'S', None, {}, {}, false},
        KeyCase{"Alt+C copies to the clipboard, and C goes no further", 'C', Alt | Ctrl, kPhoto, {C::CopyToClipboard}, true},
        KeyCase{"Alt+Ctrl+Shift+C clears the upload status", 'C', Alt | Ctrl | Shift, {}, {C::ClearUploadStatus}, true},
        KeyCase{"Alt+F opens the file menu", 'F', Alt, {}, {C::OpenFileMenu}, true},
        KeyCase{"Alt+P opens the photo menu", 'P', Alt, {}, {C::OpenPhotoMenu}, true},
        KeyCase{"Alt+L rotates left", 'L', Alt, {}, {C::RotateLeft}, true},
        KeyCase{"Alt+Ctrl+Shift+L switches debug mode on instead", 'L', Alt | Ctrl | Shift, {}, {C::DebugModeOn}, true},
        KeyCase{"Alt+R rotates right", 'R', Alt, {}, {C::RotateRight}, true},
        KeyCase{"Alt+Left does nothing and is consumed", VK_LEFT, Alt, kGridMoved, {}, true},
        KeyCase{"Ctrl+Space stops a running slide show", VK_SPACE, Ctrl,
                With([](KeyContext& c) { c.slideShowRunning = true; }), {C::StopSlideShow}, true},
        KeyCase{"Ctrl+Space otherwise switches to full screen", VK_SPACE, Ctrl, {}, {C::FullScreen}, true},
        KeyCase{"Ctrl+A selects all", 'A', Ctrl, {}, {C::SelectAll}, true},
        KeyCase{"Ctrl+Shift+A deselects all", 'A', Ctrl | Shift, {}, {C::DeselectAll}, true},
        KeyCase{"Ctrl+C copies the current photo", 'C', Ctrl, kPhoto, {C::CopyCurrentPhoto}, true},
        KeyCase{"Ctrl+C without a photo copies nothing", 'C', Ctrl, {}, {}, true},
        KeyCase{"Ctrl+Q exits, also while a photo loads", 'Q', Ctrl,
                With([](KeyContext& c) { c.loading = true; }), {C::Exit}, true},
        KeyCase{"Ctrl+Left moves nothing", VK_LEFT, Ctrl, kGridMoved, {}, true},
        KeyCase{"Ctrl+numeric plus stretches to the view", VK_ADD, Ctrl, {}, {C::StretchToView}, true},
        KeyCase{"numeric minus zooms out", VK_SUBTRACT, None, {}, {C::ZoomOut}, true},
        KeyCase{"Escape with the crop button down ends cropping only", VK_ESCAPE, None,
                With([](KeyContext& c) { c.cropDown = true; c.fullScreenDown = true; }), {C::EndCrop}, true},
        KeyCase{"Escape with red eye down ends red-eye mode", VK_ESCAPE, None,
                With([](KeyContext& c) { c.redEyeDown = true; }), {C::EndRedEye}, true},
        KeyCase{"Escape in a slide show stops it and stops there", VK_ESCAPE, None,
                With([](KeyContext& c) { c.slideShowRunning = true; c.fullScreenDown = true; }), {C::StopSlideShow}, false},
        KeyCase{"Escape in full screen leaves it", VK_ESCAPE, None,
                With([](KeyContext& c) { c.fullScreenDown = true; }), {C::LeaveFullScreen}, true},
        KeyCase{"Left in the grid after it moved shows the photo", VK_LEFT, None, kGridMoved,
                {C::MovePhoto, C::ShowSelectedPhoto}, true},
        KeyCase{"Down in the grid shows the photo and stays for others", VK_DOWN, None, kGridMoved,
                {C::MovePhoto, C::ShowSelectedPhoto}, false},
        KeyCase{"Right when the grid's selection is the current photo does nothing", VK_RIGHT, None,
                With([](KeyContext& c) { c.gridFocused = true; c.photoCurrent = true; }), {}, false},
        KeyCase{"Right when the grid has no focus does nothing", VK_RIGHT, None,
                With([](KeyContext& c) { c.photoCurrent = true; c.gridSelectionDiffers = true; }), {}, false},
        KeyCase{"Delete needs the delete button enabled", VK_DELETE, None, {}, {}, true},
        KeyCase{"Delete with the button enabled deletes", VK_DELETE, None,
                With([](KeyContext& c) { c.deleteEnabled = true; }), {C::Delete}, true},
        KeyCase{"numeric 0 while loading cancels the load", VK_NUMPAD0, None,
                With([](KeyContext& c) { c.loading = true; }), {C::CancelLoading}, true},
        KeyCase{"numeric 0 otherwise shows the photo again", VK_NUMPAD0, None, {}, {C::ShowSelectedPhoto}, true},
        KeyCase{"Alt+F2 renames the folder", VK_F2, Alt, {}, {C::RenameFolder}, true},
        KeyCase{"F2 renames the photo", VK_F2, None, {}, {C::RenamePhoto}, true},
        KeyCase{"F1 shows the help", VK_F1, None, {}, {C::HelpContents}, true},
        KeyCase{"F5 re-reads the folder", VK_F5, None, {}, {C::RefreshFolder}, true}));

// The move the result must carry: Page Down and Page Up step by 20 and -20, the arrows by 1 or -1,
// and Home and End use First and Last with a step of 0.
struct MoveCase {
  const char* what;
  WORD key;
  PhotoMove::Kind kind;
  int step;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.what; }

class FullScreenMove : public ::testing::TestWithParam<MoveCase> {};

// gridFocused and gridSelectionDiffers stay false here, yet the move and show are still expected;
// without full screen, a context like this one does nothing for Right.
TEST_P(FullScreenMove, MovesTheFullScreenIndexWithoutTheGrid) {
  const MoveCase& c = GetParam();
  KeyContext context;
  context.inFullScreen = true;
  context.photoCurrent = true;  // in full screen the grid's selection does not matter
  const KeyUpResult r = MainKeyUp(c.key, false, false, false, context);
  EXPECT_EQ(r.commands, (std::vector<KeyCommand>{C::MovePhoto, C::ShowSelectedPhoto}));
  EXPECT_EQ(r.move.kind, c.kind);
  EXPECT_EQ(r.move.step, c.step);
}

INSTANTIATE_TEST_SUITE_P(Keys, FullScreenMove,
                         ::testing::Values(MoveCase{"Page Down", VK_NEXT, PhotoMove::Step, 20},
                                           MoveCase{"Page Up", VK_PRIOR, PhotoMove::Step, -20},
                                           MoveCase{"Up", VK_UP, PhotoMove::Step, -1},
                                           MoveCase{"Right", VK_RIGHT, PhotoMove::Step, 1},
                                           MoveCase{"Home", VK_HOME, PhotoMove::First, 0},
                                           MoveCase{"End", VK_END, PhotoMove::Last, 0}));

// With Ctrl held, E, X and W give no commands in this table.
TEST(KeyUp, CtrlLeavesEXAndWToTheWindowsOtherHandling) {
  for (WORD key : {WORD('E'), WORD('X'), WORD('W')}) {
    const KeyUpResult r = MainKeyUp(key, false, true, false, {});
    EXPECT_TRUE(r.commands.empty()) << static_cast<char>(key);
  }
  // A key the Ctrl step consumed matches nothing later: Ctrl+Delete deletes nothing.
  KeyContext context;
  // With the button enabled, plain Delete deletes in the table, so the empty result comes from
  // Ctrl alone.
  context.deleteEnabled = true;
  EXPECT_TRUE(MainKeyUp(VK_DELETE, false, true, false, context).commands.empty());
}

}  // namespace
