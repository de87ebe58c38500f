// The window base against real windows: binding, the firewall, notifications as events, alignment,
// mouse presses, key events with key preview and dialog keys, hints, colours and fonts.
#include "kit/forms/Application.h"
#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Label.h"
#include "kit/forms/Lists.h"
#include "kit/forms/Panel.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

using namespace kit::forms;

namespace {

// Dispatches what is queued; used where a posted message must pass through the application's loop.
void Pump() { App().ProcessMessages(); }

// MAKELPARAM packs x into the low word and y into the high word, as mouse messages carry them; -5
// is stored as a 16-bit value.
LPARAM At(int x, int y) { return MAKELPARAM(x, y); }

TEST(Binding, FindsKitObjectsAndNothingElse) {
  Form form(nullptr);
  Panel panel(&form);
  Button button(&form, &panel);
  EXPECT_EQ(Control::FromHandle(form.Handle()), &form);
  EXPECT_EQ(Control::FromHandle(panel.Handle()), &panel);
  EXPECT_EQ(Control::FromHandle(button.Handle()), &button);
  // A window made with plain Win32 and not by the kit: FromHandle must return null for it, as it
  // does for the desktop window.
  HWND foreign = CreateWindowExW(0, L"STATIC", L"", WS_CHILD, 0, 0, 10, 10, form.Handle(), nullptr, nullptr, nullptr);
  ASSERT_TRUE(foreign);
  EXPECT_EQ(Control::FromHandle(foreign), nullptr);
  EXPECT_EQ(Control::FromHandle(GetDesktopWindow()), nullptr);
  EXPECT_EQ(button.Parent(), &panel);
  // ParentForm climbs past the panel to the form.
  EXPECT_EQ(button.ParentForm(), &form);
}

TEST(Binding, WindowDestroyedFromOutsideLeavesTheObjectSafe) {
  Form form(nullptr);
  auto* panel = new Panel(&form);
  auto* edit = new Edit(&form, panel);
  // Destroying a window also destroys its child windows, so both objects must notice and drop
  // their handles.
  DestroyWindow(panel->Handle());  // takes the edit's window with it
  EXPECT_EQ(panel->Handle(), nullptr);
  EXPECT_EQ(edit->Handle(), nullptr);
  // A control without a window still answers: Caption is empty and SetBounds is accepted.
  EXPECT_EQ(edit->Caption(), "");
  edit->SetBounds(1, 2, 3, 4);
  delete edit;
  delete panel;
  // Deleting both objects takes them out of the form's control list.
  EXPECT_TRUE(form.Controls().empty());
}

TEST(Firewall, AnExceptionInAHandlerIsReportedAndStopsThere) {
  Form form(nullptr);
  Panel panel(&form);
  std::vector<std::string> reports;
  App().OnException = [&](const std::string& text) { reports.push_back(text); };
  panel.OnResize = [] { throw std::runtime_error("boom"); };
  // The width change resizes the window, which raises OnResize and its exception inside the window
  // procedure.
  panel.SetWidth(panel.Width() + 10);
  panel.OnResize = nullptr;
  App().OnException = nullptr;
  ASSERT_EQ(reports.size(), 1u);
  // Exactly one report, labelled "window procedure", and the panel's window still exists: the
  // exception stopped at the procedure.
  EXPECT_EQ(reports[0], "window procedure: boom");
  EXPECT_TRUE(IsWindow(panel.Handle()));
}

TEST(Events, EachNotificationRunsItsEventOnce) {
  Form form(nullptr);
  Button button(&form);
  CheckBox check(&form);
  Edit edit(&form);
  ListBox list(&form);
  int buttonClicks = 0, checkClicks = 0, changes = 0, listClicks = 0;
  button.OnClick = [&] { ++buttonClicks; };
  check.OnClick = [&] { ++checkClicks; };
  edit.OnChange = [&] { ++changes; };
  list.OnClick = [&] { ++listClicks; };

  // BM_CLICK makes the button notify its parent, and that notification runs OnClick once.
  SendMessageW(button.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(buttonClicks, 1);

  SendMessageW(check.Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(checkClicks, 1);
  EXPECT_TRUE(check.Checked());
  check.SetChecked(true);  // no change: no click
  EXPECT_EQ(checkClicks, 1);
  check.SetChecked(false);  // a change in code clicks as a user's does
  EXPECT_EQ(checkClicks, 2);

  edit.SetText("abc");
  // The second SetText leaves the text unchanged, so OnChange has run only once.
  edit.SetText("abc");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(edit.Text(), "abc");

  list.SetItems({"one", "two"});
  list.SetItemIndex(1);  // set in code: no click
  EXPECT_EQ(listClicks, 0);
  // Sends the list's selection-change notification to its parent form, with the list's id and
  // handle, as a user's selection would arrive.
  SendMessageW(form.Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list.Handle()), LBN_SELCHANGE),
               reinterpret_cast<LPARAM>(list.Handle()));
  EXPECT_EQ(listClicks, 1);
}

TEST(Events, RadioButtonsOfOneParentExcludeEachOther) {
  Form form(nullptr);
  Panel left(&form), right(&form);
  RadioButton a(&form, &left), b(&form, &left), other(&form, &right);
  int clicksA = 0, clicksB = 0;
  a.OnClick = [&] { ++clicksA; };
  b.OnClick = [&] { ++clicksB; };
  // other is on the right panel, so checking radio buttons on the left panel must not clear it.
  other.SetChecked(true);
  // A change made in code counts as a click, as with the check box, so this sets clicksA to 1.
  a.SetChecked(true);
  SendMessageW(b.Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(a.Checked());
  EXPECT_TRUE(b.Checked());
  EXPECT_TRUE(other.Checked());
  SendMessageW(b.Handle(), BM_CLICK, 0, 0);  // already checked: nothing changes, no event
  // clicksA is 1 from SetChecked, and clicksB is 1 from the first BM_CLICK only.
  EXPECT_EQ(clicksA, 1);
  EXPECT_EQ(clicksB, 1);
}

TEST(Alignment, ChildrenShareTheClientAreaAndHiddenOnesGiveTheirPlaceBack) {
  Form form(nullptr);
  form.SetBounds(0, 0, 600, 400);
  form.SetClientWidth(500);
  form.SetClientHeight(300);
  Panel top(&form), status(&form), left(&form), client(&form);
  top.SetHeight(40);
  // The height is set before the alignment: top keeps 40 pixels and is stretched to the client
  // width of 500.
  top.SetAlign(alTop);
  status.SetHeight(20);
  status.SetAlign(alBottom);
  left.SetWidth(150);
  left.SetAlign(alLeft);
  client.SetAlign(alClient);
  // The client area is 500x300. top takes rows 0 to 40, status takes 280 to 300, left is 150 wide
  // over the 240 rows between them, and client gets the rest, 350 pixels from x 150.
  EXPECT_EQ(top.BoundsRect(), (Bounds{0, 0, 500, 40}));
  EXPECT_EQ(status.BoundsRect(), (Bounds{0, 280, 500, 20}));
  EXPECT_EQ(left.BoundsRect(), (Bounds{0, 40, 150, 240}));
  EXPECT_EQ(client.BoundsRect(), (Bounds{150, 40, 350, 240}));

  left.Hide();
  // With left hidden, its 150 pixels go back to client.
  EXPECT_EQ(client.BoundsRect(), (Bounds{0, 40, 500, 240}));
  left.Show();
  EXPECT_EQ(client.BoundsRect(), (Bounds{150, 40, 350, 240}));

  form.SetClientWidth(400);  // the parent's resize places them again
  EXPECT_EQ(top.Width(), 400);
  // At width 400, client gets 400 - 150 = 250.
  EXPECT_EQ(client.BoundsRect(), (Bounds{150, 40, 250, 240}));

  left.SetConstraints(200, 0);
  // After the constraint, left is 200 wide and client starts right after it.
  EXPECT_EQ(left.Width(), 200);
  EXPECT_EQ(client.Left(), 200);
}

// Records the mouse events of a control drawn by the kit.
struct MouseLog {
  explicit MouseLog(Control& c) {
    // The handlers capture this, so a MouseLog must stay where it was built while the control can
    // still raise events.
    c.OnClick = [this] { events.push_back("click"); };
    c.OnDblClick = [this] { events.push_back("dblclick"); };
    c.OnMouseDown = [this](MouseButton, ShiftState, int, int) { events.push_back("down"); };
    c.OnMouseUp = [this](MouseButton, ShiftState, int, int) { events.push_back("up"); };
  }
  std::vector<std::string> events;
};

TEST(Mouse, APressReleasedInsideIsAClickAndEveryPressEndsWithARelease) {
  Form form(nullptr);
  Panel panel(&form);
  panel.SetBounds(0, 0, 50, 50);
  MouseLog log(panel);
  const HWND h = panel.Handle();

  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  // The press captures the mouse, so the release arrives even when the pointer has left the panel.
  EXPECT_EQ(GetCapture(), h);
  SendMessageW(h, WM_LBUTTONUP, 0, At(10, 10));
  EXPECT_EQ(GetCapture(), nullptr);
  // The click comes between the press and the release events.
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "click", "up"}));

  log.events.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  // (-5, 70) lies outside the 50x50 panel.
  SendMessageW(h, WM_LBUTTONUP, 0, At(-5, 70));  // released outside: no click
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up"}));

  log.events.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  // Losing the capture ends the press: "up" is logged without any button-up message.
  SetCapture(form.Handle());  // another window takes the mouse: the press still ends
  ReleaseCapture();
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "up"}));

  log.events.clear();
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, At(10, 10));
  SendMessageW(h, WM_LBUTTONUP, 0, At(10, 10));
  SendMessageW(h, WM_LBUTTONDBLCLK, MK_LBUTTON, At(10, 10));
  SendMessageW(h, WM_LBUTTONUP, 0, At(10, 10));
  // The double-click message raises dblclick and then a new down; its release gives no second
  // click.
  EXPECT_EQ(log.events, (std::vector<std::string>{"down", "click", "up", "dblclick", "down", "up"}));
}

TEST(Keys, PreviewSeesKeysFirstAndAConsumedKeyGoesNoFurther) {
  Form form(nullptr);
  Edit edit(&form);
  std::vector<std::string> seen;
  WORD consume = 0;
  form.SetKeyPreview(true);
  form.OnKeyDown = [&](WORD& key, ShiftState) {
    seen.push_back("form");
    // Setting key to 0 consumes the key, so the edit never sees it.
    if (key == consume) key = 0;
  };
  edit.OnKeyDown = [&](WORD&, ShiftState) { seen.push_back("edit"); };
  form.OnKeyUp = [&](WORD&, ShiftState shift) { seen.push_back(shift & ssAlt ? "form up alt" : "form up"); };

  SendMessageW(edit.Handle(), WM_KEYDOWN, 'A', 0);
  consume = 'B';
  SendMessageW(edit.Handle(), WM_KEYDOWN, 'B', 0);
  // Bit 29 of lParam is the context code for Alt held, so OnKeyUp sees ssAlt. The edit has no
  // OnKeyUp handler, so only the form logs.
  SendMessageW(edit.Handle(), WM_SYSKEYUP, 'C', 1 << 29);
  form.SetKeyPreview(false);
  SendMessageW(edit.Handle(), WM_KEYDOWN, 'A', 0);
  // 'A' reaches form then edit, consumed 'B' reaches only the form, the Alt key-up reaches the
  // form, and without preview 'A' reaches only the edit.
  EXPECT_EQ(seen, (std::vector<std::string>{"form", "edit", "form", "form up alt", "edit"}));
}

// A dialog with an edit, a memo, an OK (default) and a Cancel (cancel) button, and another button.
struct Dialog : Form {
  Dialog() : Form(nullptr) {
    btnOK.SetDefault(true);
    btnCancel.SetCancel(true);
    btnOK.OnClick = [this] { clicks.push_back("ok"); };
    btnCancel.OnClick = [this] { clicks.push_back("cancel"); };
    btnOther.OnClick = [this] { clicks.push_back("other"); };
    edtName.SetBounds(0, 0, 100, 21);
    memNotes.SetBounds(0, 30, 100, 60);
    btnOther.SetBounds(0, 100, 75, 25);
    btnOK.SetBounds(0, 130, 75, 25);
    btnCancel.SetBounds(80, 130, 75, 25);
    Show();  // keys reach a form the user sees
  }
  Edit edtName{this};
  Memo memNotes{this};
  Button btnOther{this};
  Button btnOK{this};
  Button btnCancel{this};
  std::vector<std::string> clicks;
};

struct DialogKeyCase {
  const char* what;
  // A function pointer, because each test builds its own Dialog and the case can only name which
  // control of it to use.
  Control& (*target)(Dialog&);
  WORD key;
  bool cancelEnabled;
  std::vector<std::string> clicks;
};

void PrintTo(const DialogKeyCase& c, std::ostream* os) { *os << c.what; }

class DialogKeys : public ::testing::TestWithParam<DialogKeyCase> {};

TEST_P(DialogKeys, GoToTheRightButton) {
  const DialogKeyCase& c = GetParam();
  Dialog d;
  // When cancel is disabled, Escape must find no button to click.
  d.btnCancel.SetEnabled(c.cancelEnabled);
  // The key goes straight to the target control's window, so the kit's key handling there must
  // route Enter and Escape to the right button.
  SendMessageW(c.target(d).Handle(), WM_KEYDOWN, c.key, 0);
  EXPECT_EQ(d.clicks, c.clicks) << c.what;
}

Control& TheEdit(Dialog& d) { return d.edtName; }
Control& TheOtherButton(Dialog& d) { return d.btnOther; }

INSTANTIATE_TEST_SUITE_P(
    Cases, DialogKeys,
    ::testing::Values(DialogKeyCase{"Enter in an edit clicks the default button", TheEdit, VK_RETURN, true, {"ok"}},
                      DialogKeyCase{"Enter on a focused button clicks that one", TheOtherButton, VK_RETURN, true, {"other"}},
                      DialogKeyCase{"Escape clicks the cancel button", TheEdit, VK_ESCAPE, true, {"cancel"}},
                      DialogKeyCase{"a disabled cancel button takes no Escape", TheEdit, VK_ESCAPE, false, {}},
                      DialogKeyCase{"other keys are no dialog keys", TheEdit, 'X', true, {}}));

// Enter in a memo starts a new line only when the memo wants returns; otherwise it is the form's and
// its character must not reach the memo either.
TEST(DialogKeys, EnterInAMemoFollowsWantReturns) {
  for (bool wantReturns : {true, false}) {
    Dialog d;
    d.memNotes.SetWantReturns(wantReturns);
    d.memNotes.SetText("ab");
    // Puts the caret after "ab", where a new line would be inserted.
    SendMessageW(d.memNotes.Handle(), EM_SETSEL, 2, 2);
    // Posted and then pumped rather than sent, so the key travels the application's message loop
    // as a real key press does; lParam 1 is a repeat count of one.
    PostMessageW(d.memNotes.Handle(), WM_KEYDOWN, VK_RETURN, 1);
    Pump();
    // "\r\n" is the multi-line edit's line break.
    EXPECT_EQ(d.memNotes.Text(), wantReturns ? "ab\r\n" : "ab") << wantReturns;
    EXPECT_EQ(d.clicks, wantReturns ? std::vector<std::string>{} : std::vector<std::string>{"ok"}) << wantReturns;
  }
}

// Holds keys down in this thread's keyboard state, for the events that read the modifiers.
class HeldKeys {
 public:
  explicit HeldKeys(std::initializer_list<int> keys) {
    GetKeyboardState(saved_);
    BYTE state[256];
    std::copy(std::begin(saved_), std::end(saved_), state);
    // The high bit 0x80 marks a key as down in a keyboard-state array.
    for (int k : keys) state[k] = 0x80;
    SetKeyboardState(state);
  }
  // Restores the saved state so later tests do not see Shift held.
  ~HeldKeys() { SetKeyboardState(saved_); }

 private:
  BYTE saved_[256];
};

TEST(DialogKeys, TabAndShiftTabMoveTheFocusInTabOrder) {
  Dialog d;
  d.edtName.SetFocus();
  ASSERT_TRUE(d.edtName.Focused());
  // Tab moves from the edit to the memo, the next control in tab order.
  SendMessageW(d.edtName.Handle(), WM_KEYDOWN, VK_TAB, 0);
  EXPECT_TRUE(d.memNotes.Focused());
  {
    HeldKeys shift({VK_SHIFT});
    // Shift is held in this thread's keyboard state only while this message is handled, so Tab
    // moves backwards.
    SendMessageW(d.memNotes.Handle(), WM_KEYDOWN, VK_TAB, 0);
  }
  EXPECT_TRUE(d.edtName.Focused());
}

TEST(DialogKeys, AltAndAMarkedLetterClicksThatButton) {
  Dialog d;
  d.btnOther.SetCaption("Select &All");
  d.btnCancel.SetCaption("Save && &Close");
  // Lowercase 'a' matches the marked "A" of "&All". Bit 29 says Alt is held.
  SendMessageW(d.edtName.Handle(), WM_SYSCHAR, 'a', 1 << 29);
  SendMessageW(d.edtName.Handle(), WM_SYSCHAR, 'S', 1 << 29);  // "&&" marks no letter
  // 'c' matches the marked C of "&Close" and clicks the cancel button.
  SendMessageW(d.edtName.Handle(), WM_SYSCHAR, 'c', 1 << 29);
  EXPECT_EQ(d.clicks, (std::vector<std::string>{"other", "cancel"}));
}

TEST(Hints, AControlWithAHintGetsATooltipThatAsksForItsText) {
  Form form(nullptr);
  Panel panel(&form);
  Label label(&form, &panel);
  label.SetHint("Display recently visited folders");
  auto tools = [&] {
    HWND tip = FindWindowExW(nullptr, nullptr, TOOLTIPS_CLASSW, nullptr);
    while (tip && GetWindow(tip, GW_OWNER) != form.Handle()) tip = FindWindowExW(nullptr, tip, TOOLTIPS_CLASSW, nullptr);
    return tip ? SendMessageW(tip, TTM_GETTOOLCOUNT, 0, 0) : 0;
  };
  EXPECT_EQ(tools(), 0);  // hints are off until the form (or a parent) shows them
  form.SetShowHint(true);
  EXPECT_EQ(tools(), 1);
  NMTTDISPINFOW info{};
  info.hdr.code = TTN_GETDISPINFOW;
  info.hdr.idFrom = reinterpret_cast<UINT_PTR>(label.Handle());
  info.uFlags = TTF_IDISHWND;
  // Sent to the panel, the label's parent. With TTF_IDISHWND, idFrom is the label's window handle,
  // and the answer fills lpszText with the hint.
  SendMessageW(panel.Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
  ASSERT_NE(info.lpszText, nullptr);
  EXPECT_EQ(std::wstring(info.lpszText), L"Display recently visited folders");
  label.SetShowHint(false);
  // Turning the label's hint off removes its tool. So does an empty hint, even while hints are
  // shown.
  EXPECT_EQ(tools(), 0);
  label.SetShowHint(true);
  label.SetHint("");
  EXPECT_EQ(tools(), 0);
}

TEST(Looks, ColoursAndFontsComeFromTheParentUnlessSet) {
  Form form(nullptr);
  Panel panel(&form);
  CheckBox check(&form, &panel);
  Edit edit(&form, &panel);
  Label own(&form, &panel);
  panel.SetColor(clWhite);
  own.SetColor(clRed);
  // The check box has no colour of its own and takes the panel's white. The edit keeps clWindow
  // rather than its parent's colour, and the label keeps its own red.
  EXPECT_EQ(check.GetColor(), clWhite);
  EXPECT_EQ(edit.GetColor(), clWindow);
  EXPECT_EQ(own.GetColor(), clRed);
  // The check box paints with its parent's colour: the parent hands the question to it.
  HDC dc = GetDC(check.Handle());
  const LRESULT brush = SendMessageW(panel.Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                     reinterpret_cast<LPARAM>(check.Handle()));
  ReleaseDC(check.Handle(), dc);
  // The expected brush is the one BrushOf gives for white, so the same colour must map to the same
  // brush handle.
  EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), BrushOf(clWhite));

  const Font big{"Arial", 14, true};
  edit.SetFont(Font{"Courier New", 9});
  panel.SetFont(big);
  // The check box takes the panel's font, the edit keeps the font set on it, and the label, with
  // only its colour set, reports the panel's font too.
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(check.Handle(), WM_GETFONT, 0, 0)), big.Handle());
  EXPECT_NE(reinterpret_cast<HFONT>(SendMessageW(edit.Handle(), WM_GETFONT, 0, 0)), big.Handle());
  EXPECT_EQ(own.GetFont(), big);
}

}  // namespace
