// Forms: modal runs and their results, the close query and close actions, deferred freeing, showing.
#include "kit/forms/Application.h"
#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"

#include <gtest/gtest.h>

#include <functional>

using namespace kit::forms;

namespace {

// A dialog with an edit, a default OK (mrOk) and a cancel button (mrCancel), and a "Select All"
// button with the result 8.
struct Question : Form {
  explicit Question(Component* owner = nullptr) : Form(owner) {
    SetBorderStyle(bsDialog);
    SetClientWidth(324);
    SetClientHeight(105);
    edtAnswer.SetBounds(8, 8, 200, 21);
    btnOK.SetBounds(8, 70, 75, 25);
    btnOK.SetDefault(true);
    btnOK.SetModalResult(mrOk);
    btnCancel.SetBounds(90, 70, 75, 25);
    btnCancel.SetCancel(true);
    btnCancel.SetModalResult(mrCancel);
    btnSelectAll.SetBounds(170, 70, 75, 25);
    btnSelectAll.SetModalResult(mrAll);
  }
  Edit edtAnswer{this};
  Button btnOK{this};
  Button btnCancel{this};
  Button btnSelectAll{this};
};

struct ModalCase {
  const char* what;
  std::function<void(Question&)> act;  // posted from OnShow, so it runs inside the modal loop
  int expected;
};

void PrintTo(const ModalCase& c, std::ostream* os) { *os << c.what; }

class ModalRun : public ::testing::TestWithParam<ModalCase> {};

TEST_P(ModalRun, EndsWithTheResultOfWhatEndedIt) {
  const ModalCase& c = GetParam();
  Question q;
  q.OnShow = [&] { c.act(q); };
  EXPECT_EQ(q.ShowModal(), c.expected) << c.what;
  EXPECT_EQ(q.ModalResult(), c.expected);
  EXPECT_FALSE(q.Visible());
  EXPECT_FALSE(q.Modal());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModalRun,
    ::testing::Values(
        ModalCase{"a button's modal result", [](Question& q) { PostMessageW(q.btnSelectAll.Handle(), BM_CLICK, 0, 0); }, mrAll},
        ModalCase{"Enter in the edit", [](Question& q) { PostMessageW(q.edtAnswer.Handle(), WM_KEYDOWN, VK_RETURN, 1); }, mrOk},
        ModalCase{"Escape in the edit", [](Question& q) { PostMessageW(q.edtAnswer.Handle(), WM_KEYDOWN, VK_ESCAPE, 1); }, mrCancel},
        ModalCase{"the window's close box", [](Question& q) { PostMessageW(q.Handle(), WM_CLOSE, 0, 0); }, mrCancel},
        ModalCase{"a result set by a handler", [](Question& q) { q.btnOK.OnClick = [&q] { q.SetModalResult(mrYes); };
                                                                  PostMessageW(q.btnOK.Handle(), BM_CLICK, 0, 0); }, mrYes}));

TEST(Modal, CloseQueryAndCloseActionCanKeepTheFormOpen) {
  Question q;
  int queries = 0, closes = 0;
  q.OnCloseQuery = [&](bool& canClose) { canClose = ++queries > 1; };
  q.OnClose = [&](CloseAction& action) {
    if (++closes == 1) action = caNone;
  };
  // Three presses of OK: refused by the query, kept by the close action, then closed.
  q.OnShow = [&] {
    for (int i = 0; i < 3; ++i) PostMessageW(q.btnOK.Handle(), BM_CLICK, 0, 0);
  };
  EXPECT_EQ(q.ShowModal(), mrOk);
  EXPECT_EQ(queries, 3);
  EXPECT_EQ(closes, 2);
}

TEST(Modal, OtherWindowsAreDisabledOnlyWhileTheFormRuns) {
  Form other(nullptr);
  other.Show();
  Question q;
  bool otherEnabledDuring = true;
  q.OnShow = [&] { PostMessageW(q.btnOK.Handle(), BM_CLICK, 0, 0); };
  q.btnOK.OnClick = [&] { otherEnabledDuring = other.Enabled(); };
  q.ShowModal();
  EXPECT_FALSE(otherEnabledDuring);
  EXPECT_TRUE(other.Enabled());
  EXPECT_THROW(other.ShowModal(), std::logic_error);  // a showing form cannot run modally
}

TEST(Close, TheCloseActionDecidesWhatHappens) {
  Form owner(nullptr);
  bool freed = false;
  struct Watched : Form {
    Watched(Component* o, bool& freed) : Form(o), freed_(freed) {}
    ~Watched() override { freed_ = true; }
    bool& freed_;
  };
  Watched& w = owner.Create<Watched>(freed);
  w.Show();
  w.Close();  // by default a form hides
  EXPECT_FALSE(w.Visible());
  EXPECT_FALSE(freed);

  w.Show();
  w.OnClose = [](CloseAction& a) { a = caFree; };
  w.Close();
  EXPECT_FALSE(freed);  // freed after the current message, never inside the caller's handler
  App().ProcessMessages();
  EXPECT_TRUE(freed);
  EXPECT_TRUE(owner.Components().empty());
}

TEST(Close, ClosingTheMainFormEndsTheApplication) {
  Form main(nullptr);
  App().SetMainForm(&main);
  main.Show();
  main.Close();
  App().SetMainForm(nullptr);
  // Take the quit message ourselves so that the application object stays usable for other tests.
  MSG msg;
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_FALSE(App().Terminated());
}

TEST(Show, OnShowRunsBeforeTheFormIsSeenAndTheFormIsCentred) {
  Question q;
  bool visibleInOnShow = true;
  q.OnShow = [&] {
    visibleInOnShow = IsWindowVisible(q.Handle());
    q.SetClientWidth(400);  // a size set here counts for the centring
  };
  q.SetPosition(poScreenCenter);
  q.Show();
  EXPECT_FALSE(visibleInOnShow);
  EXPECT_EQ(q.ClientWidth(), 400);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const Bounds b = q.BoundsRect();
  EXPECT_NEAR(b.left + b.width / 2, (work.left + work.right) / 2, 1);
  EXPECT_NEAR(b.top + b.height / 2, (work.top + work.bottom) / 2, 1);
}

TEST(Show, BorderStylesGiveTheirFrames) {
  Form f(nullptr);
  f.SetBorderStyle(bsNone);
  EXPECT_FALSE(GetWindowLongW(f.Handle(), GWL_STYLE) & WS_CAPTION);
  f.SetClientWidth(500);
  f.SetClientHeight(359);
  EXPECT_EQ(f.Width(), 500);
  f.SetBorderStyle(bsDialog);
  f.SetBorderIcons(biSystemMenu);
  const LONG style = GetWindowLongW(f.Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_CAPTION);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME));
  f.SetClientWidth(501);
  EXPECT_EQ(f.ClientWidth(), 501);
  f.SetFormStyle(fsStayOnTop);
  EXPECT_TRUE(GetWindowLongW(f.Handle(), GWL_EXSTYLE) & WS_EX_TOPMOST);
}

}  // namespace
