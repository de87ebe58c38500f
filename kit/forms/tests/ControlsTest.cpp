// The common controls of the kit: pages, spin edits, lists, sliders, splitters, scroll boxes, timers,
// gauges, labels, pictures and image lists.
#include "kit/forms/Application.h"
#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Gauge.h"
#include "kit/forms/Image.h"
#include "kit/forms/ImageList.h"
#include "kit/forms/Label.h"
#include "kit/forms/Lists.h"
#include "kit/forms/PageControl.h"
#include "kit/forms/Panel.h"
#include "kit/forms/ScrollBox.h"
#include "kit/forms/Splitter.h"
#include "kit/forms/Timer.h"
#include "kit/forms/TrackBar.h"
#include "kit/text/Utf.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kit::forms;

namespace {

void Pump() { App().ProcessMessages(); }

// A 488 x 456 client form whose page control fills it, with three sheets whose tabs start hidden.
// Each sheet's show and hide, and the control's change, append to log, so tests can check the
// exact order of events.
struct Wizard : Form {
  Wizard() : Form(nullptr) {
    SetClientWidth(488);
    SetClientHeight(456);
    pgcWizard.SetAlign(alClient);
    for (TabSheet* t : {&tab1, &tab2, &tab3}) {
      t->SetTabVisible(false);
      // t is captured by value because the loop variable changes, and PageIndex is read when the
      // event fires, so the log shows the sheet's position at that moment.
      t->OnShow = [this, t] { log.push_back("show " + std::to_string(t->PageIndex())); };
      t->OnHide = [this, t] { log.push_back("hide " + std::to_string(t->PageIndex())); };
    }
    pgcWizard.OnChange = [this] { log.push_back("change"); };
  }
  PageControl pgcWizard{this};
  // Members are built in declaration order, so pgcWizard already exists when each sheet is handed
  // to it; the sheets take page indexes 0, 1 and 2 in this order.
  TabSheet tab1{this, pgcWizard};
  TabSheet tab2{this, pgcWizard};
  TabSheet tab3{this, pgcWizard};
  std::vector<std::string> log;
};

// With every tab hidden the native tab control holds no items, so the active sheet fills the whole
// 488 x 456 control, and switching pages in code logs the hide of the old page before the show of
// the new one.
TEST(PageControl, WithHiddenTabsTheActivePageFillsTheControlAndChangesOnlyInCode) {
  Wizard w;
  EXPECT_EQ(w.pgcWizard.ActivePage(), &w.tab1);
  EXPECT_EQ(w.pgcWizard.PageCount(), 3);
  EXPECT_EQ(SendMessageW(w.pgcWizard.Handle(), TCM_GETITEMCOUNT, 0, 0), 0);
  w.log.clear();
  w.pgcWizard.SetActivePage(&w.tab2);
  EXPECT_EQ(w.log, (std::vector<std::string>{"hide 0", "show 1"}));  // no OnChange for a change in code
  EXPECT_EQ(w.tab2.BoundsRect(), (Bounds{0, 0, 488, 456}));
  EXPECT_TRUE(w.tab2.Visible());
  EXPECT_FALSE(w.tab1.Visible());
  EXPECT_EQ(w.pgcWizard.ActivePageIndex(), 1);
}

// Once tabs are visible, the tab row takes room at the top, so the sheet starts below it (Top > 0)
// and is shorter than the 456 client height.
TEST(PageControl, VisibleTabsTakeTheirRowAndTheUsersChoiceRunsOnChange) {
  Wizard w;
  w.tab1.SetCaption("Viewing");
  w.tab3.SetCaption("Other");
  w.tab1.SetTabVisible(true);
  w.tab3.SetTabVisible(true);
  // Only tab1 and tab3 become native tabs, so tab position 1 stands for page index 2; the control
  // has to skip the hidden sheet when it maps a tab to a page.
  ASSERT_EQ(SendMessageW(w.pgcWizard.Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
  EXPECT_GT(w.tab1.Top(), 0);
  EXPECT_LT(w.tab1.Height(), 456);
  w.log.clear();
  // The user picks the second tab, which is the third page.
  SendMessageW(w.pgcWizard.Handle(), TCM_SETCURSEL, 1, 0);
  // This is the TCN_SELCHANGE notification the tab control would send its parent, with idFrom set
  // to the control's id; the form routes the WM_NOTIFY back to the page control, which reads the
  // new selection.
  NMHDR hdr{w.pgcWizard.Handle(), static_cast<UINT_PTR>(GetDlgCtrlID(w.pgcWizard.Handle())), TCN_SELCHANGE};
  SendMessageW(w.Handle(), WM_NOTIFY, hdr.idFrom, reinterpret_cast<LPARAM>(&hdr));
  EXPECT_EQ(w.pgcWizard.ActivePage(), &w.tab3);
  // A change made by the user logs, in order, the hide of the old page, the show of the new page
  // and then OnChange.
  EXPECT_EQ(w.log, (std::vector<std::string>{"hide 0", "show 2", "change"}));
}

// One row per case: the text typed into the spin edit and the value it should read back.
struct SpinCase {
  const char* text;
  int value;
};

// Gives each parameterised case the quoted text as its name in test output.
void PrintTo(const SpinCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }

class SpinText : public ::testing::TestWithParam<SpinCase> {};

// The text goes straight into the spin edit's inner edit window (its first child) and skips
// SetValue, so Value() has to parse the raw text and clamp it to 1..10.
TEST_P(SpinText, ReadsAsAClampedNumber) {
  Form form(nullptr);
  SpinEdit spin(&form);
  spin.SetRange(1, 10);
  HWND edit = GetWindow(spin.Handle(), GW_CHILD);
  SetWindowTextW(edit, kit::Widen(GetParam().text).c_str());
  EXPECT_EQ(spin.Value(), GetParam().value) << GetParam().text;
}

// "5" reads as is, "50" clamps to 10 and "-3" clamps to 1. "abc", "" and "7x" fall back to the
// minimum 1, and a leading space is accepted, so " 8" reads 8.
INSTANTIATE_TEST_SUITE_P(Cases, SpinText,
                         ::testing::Values(SpinCase{"5", 5}, SpinCase{"50", 10}, SpinCase{"-3", 1}, SpinCase{"abc", 1},
                                           SpinCase{"", 1}, SpinCase{"7x", 1}, SpinCase{" 8", 8}));

// SetValue(1500) clamps to 999 and runs OnChange. The following SetValue(999) leaves the value as
// it was, so OnChange runs only once in total.
TEST(SpinEdit, SetValueClampsShowsAndRunsOnChangeOnce) {
  Form form(nullptr);
  SpinEdit spin(&form);
  spin.SetRange(0, 999);
  int changes = 0;
  spin.OnChange = [&] { ++changes; };
  spin.SetValue(1500);
  spin.SetValue(999);
  EXPECT_EQ(spin.Value(), 999);
  EXPECT_EQ(changes, 1);
  spin.SetRange(0, 0);  // equal bounds: no limit
  spin.SetValue(-20);
  EXPECT_EQ(spin.Value(), -20);
}

// The second item starts with ';', so the exact lookup at the IndexOf check after this one finds
// nothing, even though the text is otherwise the same.
TEST(Lists, ItemsFindAndReplaceKeepTheSelection) {
  Form form(nullptr);
  ListBox list(&form);
  list.SetItems({"C:\\Photos\\a.jpg", ";C:\\Photos\\b.jpg", "C:\\Photos\\c.jpg"});
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.IndexOf("c:\\photos\\C.JPG"), 2);  // paths compare without case
  EXPECT_EQ(list.IndexOf("C:\\Photos\\b.jpg"), -1);
  // Replacing the text of the selected row keeps row 1 selected.
  list.SetItemIndex(1);
  list.SetItem(1, "C:\\Photos\\b.jpg");
  EXPECT_EQ(list.ItemIndex(), 1);
  EXPECT_EQ(list.Item(1), "C:\\Photos\\b.jpg");
  // Deleting row 0 shifts the rest up by one.
  list.Delete(0);
  EXPECT_EQ(list.Items(), (std::vector<std::string>{"C:\\Photos\\b.jpg", "C:\\Photos\\c.jpg"}));
  // Clear drops the selection to -1, and reading a row past the end gives an empty string.
  list.Clear();
  EXPECT_EQ(list.ItemIndex(), -1);
  EXPECT_EQ(list.Item(5), "");

  // In a drop-down list, Text follows the selected item.
  ComboBox months(&form, nullptr, csDropDownList);
  months.SetItems({"January", "February"});
  months.SetItemIndex(1);
  EXPECT_EQ(months.Text(), "February");
  months.SetBounds(0, 0, 100, 21);
  EXPECT_LT(months.Height(), 40);  // the closed height, not the open list's
}

// Owner drawing hands each row's index, a canvas, its rectangle and a flag to OnDrawItem. With a
// fixed item height every rectangle is 22 high.
TEST(Lists, OwnerDrawnRowsAreDrawnByTheForm) {
  Form form(nullptr);
  ListBox list(&form, nullptr, lbOwnerDrawFixed);
  list.SetItemHeight(22);
  list.SetItems({"C:\\Photos\\2003\\"});
  std::vector<int> drawn;
  list.OnDrawItem = [&](int index, Canvas&, const Bounds& r, bool) {
    drawn.push_back(index);
    EXPECT_EQ(r.height, 22);
  };
  // The list needs a size and a shown form before Repaint draws any rows.
  list.SetBounds(0, 0, 200, 100);
  form.Show();
  list.Repaint();
  EXPECT_FALSE(drawn.empty());
  // y = 5 falls inside the only row, which covers 0..21; y = 80 is below it, so the result is -1.
  EXPECT_EQ(list.ItemAtPos(5, 5), 0);
  EXPECT_EQ(list.ItemAtPos(5, 80), -1);
}

// SetPosition in code moves the slider silently; only notifications reaching the parent form run
// OnChange.
TEST(Sliders, OnlyTheUsersMovesRunOnChange) {
  Form form(nullptr);
  TrackBar delay(&form);
  delay.SetRange(0, 20);
  int changes = 0;
  delay.OnChange = [&] { ++changes; };
  delay.SetPosition(11);
  EXPECT_EQ(changes, 0);
  // The user drags to 15: the control moves, then tells its parent.
  SendMessageW(delay.Handle(), TBM_SETPOS, TRUE, 15);
  SendMessageW(form.Handle(), WM_HSCROLL, TB_THUMBTRACK, reinterpret_cast<LPARAM>(delay.Handle()));
  SendMessageW(form.Handle(), WM_HSCROLL, TB_ENDTRACK, reinterpret_cast<LPARAM>(delay.Handle()));
  EXPECT_EQ(delay.Position(), 15);
  EXPECT_EQ(changes, 1);

  // Vertical range 0..16 with a page of 5: a page down goes 0 to 5, a line down 5 to 6, bottom
  // goes to 16, and a page down at 16 has no effect. That makes three moves.
  ScrollBar bar(&form, nullptr, sbVertical);
  bar.SetRange(0, 16);
  bar.SetLargeChange(5);
  int moves = 0;
  bar.OnChange = [&] { ++moves; };
  auto scroll = [&](WORD code) {
    SendMessageW(form.Handle(), WM_VSCROLL, code, reinterpret_cast<LPARAM>(bar.Handle()));
  };
  scroll(SB_PAGEDOWN);
  EXPECT_EQ(bar.Position(), 5);
  scroll(SB_LINEDOWN);
  EXPECT_EQ(bar.Position(), 6);
  scroll(SB_BOTTOM);
  scroll(SB_PAGEDOWN);  // already at the end
  EXPECT_EQ(bar.Position(), 16);
  EXPECT_EQ(moves, 3);
}

// A 600 x 300 client area holds a left panel 200 wide, then the splitter at x = 200, then a right
// panel that fills the rest.
struct SplitForm : Form {
  SplitForm() : Form(nullptr) {
    SetClientWidth(600);
    SetClientHeight(300);
    LeftQPanel.SetWidth(200);
    LeftQPanel.SetAlign(alLeft);
    Splitter3.SetLeft(200);
    RightQPanel.SetAlign(alClient);
    Splitter3.OnMoved = [this] { ++moved; };
  }
  Panel LeftQPanel{this};
  Splitter Splitter3{this};
  Panel RightQPanel{this};
  int moved = 0;
};

// Pressing at x = 1 and moving to x = 51 drags by 50, so the left panel becomes 250 wide. The
// right panel then starts at 253, which shows the splitter is 3 wide.
TEST(Splitter, DraggingResizesTheNeighbourWithinTheLimits) {
  SplitForm f;
  const HWND h = f.Splitter3.Handle();
  ASSERT_EQ(f.Splitter3.Left(), 200);
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(51, 10));
  EXPECT_EQ(f.LeftQPanel.Width(), 250);
  EXPECT_EQ(f.Splitter3.Left(), 250);
  EXPECT_EQ(f.RightQPanel.Left(), 253);
  // Coordinates are the splitter's own, which has moved along: far to the right is clamped.
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(1000, 10));
  // The drag is clamped so the right panel keeps 30 pixels: 600 - 3 - 30 = 567.
  EXPECT_EQ(f.LeftQPanel.Width(), 567);
  EXPECT_EQ(f.RightQPanel.Width(), 30);
  SendMessageW(h, WM_LBUTTONUP, 0, MAKELPARAM(0, 10));
  EXPECT_EQ(f.moved, 1);
  // A drag cut short by another window taking the mouse still ends as a move.
  SendMessageW(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 10));
  SendMessageW(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-1000, 10));
  // Dragging the other way is clamped at the same 30-pixel minimum for the left panel.
  EXPECT_EQ(f.LeftQPanel.Width(), 30);
  // Giving the capture to the form takes it away from the splitter mid-drag, and the splitter ends
  // the drag and runs OnMoved.
  SetCapture(f.Handle());
  ReleaseCapture();
  EXPECT_EQ(f.moved, 2);
}

// Six 172 x 149 frames sit in two columns with 10-pixel gaps. The bottom row ends at 159 * 2 + 149
// = 467, and that is the height of the vertical scroll range.
TEST(ScrollBox, ScrollsItsChildrenAndBringsOneIntoView) {
  Form form(nullptr);
  ScrollBox box(&form);
  box.SetBounds(0, 0, 360, 300);
  std::vector<Panel*> frames;
  for (int i = 0; i < 6; ++i) {  // two columns of 172 x 149 frames, 10 apart
    Panel& p = form.Create<Panel>(&box);
    p.SetBounds(182 * (i % 2), 159 * (i / 2), 172, 149);
    frames.push_back(&p);
  }
  SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(box.Handle(), SB_VERT, &si));
  EXPECT_EQ(si.nMax + 1, 159 * 2 + 149);
  // Bringing the last frame into view scrolls just far enough for its bottom edge to meet the
  // bottom of the client area.
  box.ScrollInView(*frames[5]);
  EXPECT_EQ(frames[5]->Top() + frames[5]->Height(), box.ClientHeight());
  EXPECT_EQ(box.VertScrollPos(), 159 * 2 + 149 - box.ClientHeight());
  box.SetVertScrollPos(0);
  EXPECT_EQ(frames[0]->Top(), 0);
  // Fewer children: the position falls back into the smaller range.
  box.SetVertScrollPos(100);
  for (int i = 5; i >= 2; --i) form.Destroy(*frames[i]);
  EXPECT_EQ(box.VertScrollPos(), 0);
  EXPECT_EQ(frames[0]->Top(), 0);
}

// A 10 ms timer is switched off by its own handler on the third tick, so ticks stops at 3. The
// loop waits up to 50 ms for messages before each pump, and gives up after 10 seconds.
TEST(Timer, TicksWhileEnabledAndAFreedTimersTickGoesNowhere) {
  Timer timer(nullptr);
  int ticks = 0;
  timer.SetInterval(10);
  timer.OnTimer = [&] {
    if (++ticks == 3) timer.SetEnabled(false);
  };
  const ULONGLONG deadline = GetTickCount64() + 10000;
  while (ticks < 3 && GetTickCount64() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    Pump();
  }
  EXPECT_EQ(ticks, 3);

  // After a 30 ms sleep a tick of this 1 ms timer is due. Deleting the timer before pumping must
  // keep any pending tick from reaching its handler.
  auto* doomed = new Timer(nullptr);
  bool fired = false;
  doomed->SetInterval(1);
  doomed->OnTimer = [&] { fired = true; };
  Sleep(30);  // a tick is due now
  delete doomed;
  Pump();
  EXPECT_FALSE(fired);
}

struct GaugeCase {
  int min, max, progress, percent;
};

void PrintTo(const GaugeCase& c, std::ostream* os) {
  *os << c.progress << " of " << c.min << ".." << c.max;
}

class GaugePercent : public ::testing::TestWithParam<GaugeCase> {};

TEST_P(GaugePercent, CoversTheRange) {
  Form form(nullptr);
  Gauge g(&form);
  g.SetRange(GetParam().min, GetParam().max);
  g.SetProgress(GetParam().progress);
  EXPECT_EQ(g.PercentDone(), GetParam().percent);
}

// 45 of 100 is 45% and 50 of 200 is 25%. Values past either end clamp to 100 or 0, the empty range
// 10..10 reads 0, and 2 of 3 gives 66, so the result is truncated.
INSTANTIATE_TEST_SUITE_P(Cases, GaugePercent,
                         ::testing::Values(GaugeCase{0, 100, 45, 45}, GaugeCase{0, 200, 50, 25},
                                           GaugeCase{0, 100, 150, 100}, GaugeCase{0, 100, -5, 0},
                                           GaugeCase{10, 10, 10, 0}, GaugeCase{0, 3, 2, 66}));

// The label sizes itself to its caption. With word wrap on and the width fixed at 40, the long
// caption wraps onto more than two lines while the width stays 40.
TEST(Label, SizesItselfToItsText) {
  Form form(nullptr);
  Label label(&form);
  label.SetCaption("Recent Folders");
  const int oneLine = label.Height();
  const int width = label.Width();
  EXPECT_GT(width, 0);
  label.SetCaption("Recent Folders and more");
  EXPECT_GT(label.Width(), width);
  label.SetWordWrap(true);
  label.SetWidth(40);
  label.SetCaption("Please enter your e-mail address and Zelvo password.");
  EXPECT_EQ(label.Width(), 40);
  EXPECT_GT(label.Height(), 2 * oneLine);
}

TEST(Pictures, ImagesKeepTheirPictureAndListsHandOutTheirImages) {
  Form form(nullptr);
  Image image(&form);
  image.SetAutoSize(true);
  Bitmap picture(40, 20, clRed);
  picture.SetPixel(3, 4, RGB(1, 2, 3));
  // With AutoSize on, the image takes the picture's 40 x 20 size.
  image.SetPicture(picture.Clone());
  EXPECT_EQ(image.Width(), 40);
  EXPECT_EQ(image.Height(), 20);
  EXPECT_EQ(image.Picture().Pixel(3, 4), RGB(1, 2, 3));
  picture.SetPixel(3, 4, RGB(9, 9, 9));  // the image has its own copy
  EXPECT_EQ(image.Picture().Pixel(3, 4), RGB(1, 2, 3));

  // Adding a 60 x 20 strip to a list of 20 x 20 images splits it into three. The call returns the
  // index of the first one, 0. The strip's middle 20 columns are green, so image 1 is green and
  // image 2 is blue, and index 3 is past the end, so it yields an empty bitmap.
  ImageList list(nullptr, 20, 20);
  Bitmap strip(60, 20, clBlue);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) strip.SetPixel(x, y, RGB(0, 255, 0));
  EXPECT_EQ(list.Add(strip), 0);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.GetBitmap(1, clWhite).Pixel(10, 10), RGB(0, 255, 0));
  EXPECT_EQ(list.GetBitmap(2, clWhite).Pixel(10, 10), RGB(0, 0, 255));
  EXPECT_TRUE(list.GetBitmap(3, clWhite).Empty());
}

// SetItems turns each item into a child RadioButton with nothing selected. Both changes, the one
// made in code and the simulated click, run OnClick, which gives two clicks.
TEST(RadioGroup, ItemsBecomeButtonsAndAChangeRunsOnClick) {
  Form form(nullptr);
  RadioGroup rgp(&form);
  rgp.SetBounds(0, 0, 200, 80);
  int clicks = 0;
  rgp.OnClick = [&] { ++clicks; };
  rgp.SetItems({"Shrink to fit", "Actual size"});
  EXPECT_EQ(rgp.ItemIndex(), -1);
  rgp.SetItemIndex(1);
  EXPECT_EQ(rgp.ItemIndex(), 1);
  auto* first = dynamic_cast<RadioButton*>(rgp.Controls()[0]);
  ASSERT_NE(first, nullptr);
  SendMessageW(first->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(rgp.ItemIndex(), 0);
  EXPECT_EQ(clicks, 2);
}

}  // namespace
