// The small dialogs against real windows, driven by messages: their modal results for buttons, Enter,
// Escape, the close box and the count-down's ticks.
#include "app/Identity.h"
#include "app/Settings.h"
#include "app/workspace/AboutBox.h"
#include "app/workspace/CountDown.h"
#include "app/workspace/CustomMessage.h"
#include "app/workspace/InputDialog.h"
#include "app/workspace/ProgressDialog.h"
#include "app/workspace/SavePrompt.h"
#include "app/workspace/SelectionWarning.h"
#include "app/workspace/UserMessage.h"
#include "kit/forms/Application.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace kit::forms;

namespace {

// Posts the key's press and release to the window's queue instead of sending them. They are
// handled only once the modal loop started by ShowModal or Execute reads the queue, so an OnShow
// hook can queue input before that loop runs.
void PostKey(HWND window, WORD key) {
  PostMessageW(window, WM_KEYDOWN, key, 1);
  PostMessageW(window, WM_KEYUP, key, 0xC0000001);
}

// One count-down scenario. configure sets the dialog's options before Execute, onShow acts on the
// shown form, and expected is the modal result Execute must return.
struct CountDownCase {
  const char* what;
  std::function<void(TdlgCountDown&)> configure;
  std::function<void(T_dlgCountDown&)> onShow;  // runs inside the modal run
  int expected;
};

// Lets gtest name each parameter by its description instead of printing the struct's raw bytes.
void PrintTo(const CountDownCase& c, std::ostream* os) { *os << c.what; }

class CountDown : public ::testing::TestWithParam<CountDownCase> {};

// Every case uses the same text and heading, so only configure and onShow decide the result.
TEST_P(CountDown, AnswersWithTheButtonOrTheFirstButtonWhenTimeRunsOut) {
  const CountDownCase& c = GetParam();
  TdlgCountDown dialog(nullptr);
  dialog.CountDown = false;  // ticks come from the test
  c.configure(dialog);
  // Set before Execute, so the hook runs once the form is up and can tick or post input into the
  // modal run.
  dialog.OnFormShow = c.onShow;
  EXPECT_EQ(dialog.Execute("Retry the upload?", "Confirm"), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CountDown,
    ::testing::Values(
        CountDownCase{"a delay of 1 runs out at the first tick after the start", [](TdlgCountDown& d) { d.Delay = 1; },
                      [](T_dlgCountDown& f) { f.Timer1Timer(); }, mrYes},
        CountDownCase{"ticks show the seconds in the button until they run out", [](TdlgCountDown& d) { d.Delay = 3; },
                      [](T_dlgCountDown& f) {
                        // With Delay 3 the first button already reads 2 when shown. One tick
                        // brings it to 1 with no result yet, and the second tick runs out and
                        // answers mrYes. Delay 3 therefore takes two ticks where Delay 1 takes
                        // one.
                        EXPECT_EQ(f.btn1.Caption(), "Yes = 2");
                        f.Timer1Timer();
                        EXPECT_EQ(f.btn1.Caption(), "Yes = 1");
                        // Still mrNone after the first tick, so the dialog stays open while any
                        // seconds remain.
                        EXPECT_EQ(f.ModalResult(), mrNone);
                        f.Timer1Timer();
                      },
                      mrYes},
        CountDownCase{"Enter answers with the first button", [](TdlgCountDown&) {},
                      [](T_dlgCountDown& f) { PostKey(f.lblcaption.Handle(), VK_RETURN); }, mrYes},
        CountDownCase{"Escape answers with the second button's result", [](TdlgCountDown&) {},
                      [](T_dlgCountDown& f) { PostKey(f.lblcaption.Handle(), VK_ESCAPE); }, mrNo},
        CountDownCase{"the buttons' own captions and results", [](TdlgCountDown& d) {
                        // The time-out answers with whatever Button1ModalResult is set to, not a
                        // fixed mrYes. With Delay 1 the single tick returns mrRetry.
                        d.Button1Caption = "Retry";
                        d.Button1ModalResult = mrRetry;
                        d.Button2Caption = "Cancel";
                        d.Button2ModalResult = mrCancel;
                        d.Delay = 1;
                      },
                      [](T_dlgCountDown& f) {
                        // The second button's caption is checked while the form is shown, before
                        // the tick closes it.
                        EXPECT_EQ(f.btn2.Caption(), "Cancel");
                        f.Timer1Timer();
                      },
                      mrRetry},
        CountDownCase{"without the seconds in the button the heading counts them",
                      [](TdlgCountDown& d) { d.SecondsInButton = false; },
                      [](T_dlgCountDown& f) {
                        // With SecondsInButton off the caption stays plain. The tick here does not
                        // close the dialog, so the queued click on the second button decides the
                        // result, mrNo.
                        EXPECT_EQ(f.btn1.Caption(), "Yes");
                        f.Timer1Timer();
                        // BM_CLICK is posted, not sent, so the click is handled after this hook
                        // returns, inside the modal loop.
                        PostMessageW(f.btn2.Handle(), BM_CLICK, 0, 0);
                      },
                      mrNo}));

// The %s in the text is filled with the seconds left, which the heading shows as 29. With the
// count-down stopped the timer is expected to be disabled, so only the click ends the dialog.
TEST(CountDown, HeadingWithSecondsAndAStoppedCountDownWaitsForTheUser) {
  TdlgCountDown dialog(nullptr);
  dialog.CountDown = false;
  dialog.SecondsInButton = false;
  dialog.OnFormShow = [](T_dlgCountDown& f) {
    EXPECT_EQ(f.lblcaption.Caption(), "Trying again in 29 seconds");
    EXPECT_FALSE(f.Timer1.Enabled());
    PostMessageW(f.btn1.Handle(), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(dialog.Execute("Trying again in %s seconds", "Upload"), mrYes);
}

// CountDown is left at its default so the dialog's own timer ticks. With Delay 1, Execute returns
// mrYes without any input from the test.
TEST(CountDown, TheRealTimerAnswersByItself) {
  TdlgCountDown dialog(nullptr);
  dialog.Delay = 1;
  EXPECT_EQ(dialog.Execute("Answers itself", "Confirm"), mrYes);
}

// One message-box scenario. confirm switches to the confirmation buttons before showing, act
// queues input from OnShow, and expected is ShowModal's result.
struct MessageCase {
  const char* what;
  bool confirm;
  std::function<void(TdlgCustomMessage&)> act;
  int expected;
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

class CustomMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(CustomMessage, ClosesWithItsButtonsResult) {
  const MessageCase& c = GetParam();
  TdlgCustomMessage dialog(nullptr);
  dialog.Label1.SetCaption("Your photos were uploaded.");
  if (c.confirm) dialog.UseConfirmButtons();
  // Captures dialog by reference. That is sound because the hook only runs during ShowModal, while
  // dialog is alive.
  dialog.OnShow = [&] { c.act(dialog); };
  // The cases cover Enter on either OK, Space on Cancel, and WM_CLOSE on the confirmation. The
  // close box is expected to answer mrCancel, the same as Cancel.
  EXPECT_EQ(dialog.ShowModal(), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CustomMessage,
    ::testing::Values(
        MessageCase{"Enter on the single OK", false, [](TdlgCustomMessage& d) { PostKey(d.btnOK1.Handle(), VK_RETURN); }, mrOk},
        MessageCase{"Enter on the confirmation's OK", true,
                    [](TdlgCustomMessage& d) { PostKey(d.btnOK2.Handle(), VK_RETURN); }, mrOk},
        MessageCase{"Space on the confirmation's Cancel", true,
                    [](TdlgCustomMessage& d) { PostKey(d.btnCancel2.Handle(), VK_SPACE); }, mrCancel},
        MessageCase{"the close box of the confirmation", true,
                    [](TdlgCustomMessage& d) { PostMessageW(d.Handle(), WM_CLOSE, 0, 0); }, mrCancel}));

// UseConfirmButtons swaps the single OK for a separate OK and Cancel pair instead of adding a
// Cancel beside btnOK1.
TEST(CustomMessage, TheConfirmationShowsOKAndCancelInsteadOfTheSingleOK) {
  TdlgCustomMessage dialog(nullptr);
  EXPECT_TRUE(dialog.btnOK1.Visible());
  EXPECT_FALSE(dialog.btnCancel2.Visible());
  dialog.UseConfirmButtons();
  EXPECT_FALSE(dialog.btnOK1.Visible());
  EXPECT_TRUE(dialog.btnOK2.Visible());
  EXPECT_TRUE(dialog.btnCancel2.Visible());
}

// A key posted straight to the password edit, and the result ShowModal must return for it.
struct InputCase {
  const char* what;
  WORD key;
  int expected;
};

class PasswordInput : public ::testing::TestWithParam<InputCase> {};

// The keys go to the edit itself, so the dialog must answer Enter and Escape even while the
// password field has focus.
TEST_P(PasswordInput, EnterAndEscapeInTheEditAnswer) {
  TdlgInput dialog(nullptr);
  dialog.OnShow = [&] {
    // The text is set before the key so that closing can be checked not to clear it.
    dialog.edtvalue.SetText("secret");
    PostKey(dialog.edtvalue.Handle(), GetParam().key);
  };
  EXPECT_EQ(dialog.ShowModal(), GetParam().expected) << GetParam().what;
  // Readable after ShowModal returns because the dialog object outlives its modal run.
  EXPECT_EQ(dialog.edtvalue.Text(), "secret");
}

INSTANTIATE_TEST_SUITE_P(Keys, PasswordInput,
                         ::testing::Values(InputCase{"Enter", VK_RETURN, mrOk}, InputCase{"Escape", VK_ESCAPE, mrCancel}));

TEST(PasswordInput, ShowsStarsForTheTypedCharacters) {
  TdlgInput dialog(nullptr);
  // EM_GETPASSWORDCHAR returns the masking character, so a result of '*' shows the edit hides what
  // is typed.
  EXPECT_EQ(SendMessageW(dialog.edtvalue.Handle(), EM_GETPASSWORDCHAR, 0, 0), L'*');
}

TEST(SelectionWarning, SelectAllAnswersEightAndCancelTwo) {
  // Each pick gets a fresh dialog. Enter on Select All must give mrAll, and Enter on Cancel
  // mrCancel.
  for (auto [pick, expected] : {std::pair{0, mrAll}, std::pair{1, mrCancel}}) {
    TdlgSelectionWarning dialog(nullptr);
    // The reference binds to a member of this round's dialog, so the hook posts to the right
    // button of the right window.
    TGraphicButton& button = pick == 0 ? dialog.btnSelectAll : dialog.btnCancel;
    dialog.OnShow = [&] { PostKey(button.Handle(), VK_RETURN); };
    EXPECT_EQ(dialog.ShowModal(), expected);
  }
}

TEST(SavePrompt, TakesItsCaptionsFromTheResourceLibraryAndAnswersSaveOrDiscard) {
  kestrune::InitialCode();  // the main window's creation has loaded the library before any prompt
  // The captions are checked before any ShowModal, so they must be in place once the constructor
  // returns.
  TdlgSavePrompt dialog(nullptr);
  EXPECT_EQ(dialog.Caption(), "Save Changes");
  EXPECT_EQ(dialog.btnSave.Caption(), "Save");
  EXPECT_EQ(dialog.btnSaveAs.Caption(), "Save As...");
  EXPECT_EQ(dialog.btnDontSave.Caption(), "Don't Save");
  // One dialog is shown three times with a different hook each time. Escape gives mrCancel, Enter
  // gives mrYes, and a click on Save As gives mrNo.
  dialog.OnShow = [&] { PostKey(dialog.lblText.Handle(), VK_ESCAPE); };
  EXPECT_EQ(dialog.ShowModal(), mrCancel);
  dialog.OnShow = [&] { PostKey(dialog.lblText.Handle(), VK_RETURN); };
  EXPECT_EQ(dialog.ShowModal(), mrYes);
  dialog.OnShow = [&] { PostMessageW(dialog.btnSaveAs.Handle(), BM_CLICK, 0, 0); };
  EXPECT_EQ(dialog.ShowModal(), mrNo);
}

TEST(AboutBox, ShowsTheVersionWithTheCustomVersionAndLinksToTheMaker) {
  // The leading space matters: the expected Label2 text shows CustomVersion joined to the version
  // number with no separator added.
  kestrune::ProgramSettings().CustomVersion = " Photo Edition";
  TdlgAboutBox about(nullptr);
  EXPECT_EQ(about.Caption(), "About Kestrune");
  EXPECT_EQ(about.lblquorin.Caption(), "Quorin on the web");
  EXPECT_EQ(about.lblquorin.Hint(), "Visit the Quorin web site for news and updates");
  EXPECT_EQ(about.lblquorin.Link(), "http://www.quorin.example/krindex.html");
  about.OnShow = [&] {
    // FormShow is called by the hook itself. The checks on Label2 and the picture after ShowModal
    // rely on that call.
    about.FormShow();
    PostKey(about.btnOK.Handle(), VK_RETURN);
  };
  EXPECT_EQ(about.ShowModal(), mrOk);
  EXPECT_EQ(about.Label2.Caption(), "v3.0.1.459 Photo Edition");
  // The box's client width is expected to match the loaded picture's width, and the picture must
  // not be empty.
  EXPECT_EQ(about.ClientWidth(), about.Image1.Picture().Width());
  EXPECT_FALSE(about.Image1.Picture().Empty());
}

TEST(ProgressDialog, CancelAsksFirstAndOnlyYesRequestsTheBatchToStop) {
  TdlgProgress dialog(nullptr);
  // Both answers reuse one dialog. IDNO must leave the flag false, and only IDYES sets it.
  for (auto [answer, requested] : {std::pair{IDNO, false}, std::pair{IDYES, true}}) {
    // Reset each round so a true left by an earlier run cannot pass the IDNO check.
    kestrune::BatchCancelRequested() = false;
    std::string asked;
    // The hook stands in for the message box, records the question and returns this round's
    // answer. answer is copied by init-capture because a structured binding cannot be captured
    // directly before C++20.
    kestrune::SetMessageBoxHook([&, answer = answer](std::string_view text, UINT) {
      asked = text;
      return answer;
    });
    dialog.btnCancelClick();
    EXPECT_EQ(asked, "Are you sure you want to cancel processing?");
    EXPECT_EQ(kestrune::BatchCancelRequested(), requested);
  }
  // Clears the hook so it does not outlive this test.
  kestrune::SetMessageBoxHook(nullptr);
}

}  // namespace
