// The framed panel, the picture button and the link label against real windows, driven by messages.
#include "app/workspace/GraphicButton.h"
#include "app/workspace/LinkLabel.h"
#include "app/workspace/QPanel.h"
#include "app/workspace/QPanelLayout.h"
#include "kit/forms/Application.h"
#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Screen.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

using namespace kit::forms;

namespace {

// One colour throughout, so reading any pixel tells which picture is showing.
Bitmap Filled(int w, int h, COLORREF c) { return Bitmap(w, h, static_cast<Color>(c)); }

// A 400 by 300 client filled by the framed panel, with a white captioned panel as its child.
struct FramedForm : Form {
  FramedForm() : Form(nullptr) {
    SetClientWidth(400);
    SetClientHeight(300);
    QpnlApplication.SetAlign(alClient);
    pnlInner.SetColor(clWhite);
    pnlInner.SetCaption("inner");
    QpnlApplication.SetChildPanel(&pnlInner);
  }
  TQPanel QpnlApplication{this};
  Panel pnlInner{this, &QpnlApplication};
};

// Bounds read left, top, width, height. The 12-wide corner starts the top piece at 12, and with no
// right corner it runs on to 400, making it 388 wide. The bottom-right corner sits at 400 - 15 and
// 300 - 12.
TEST(TQPanel, BorderPiecesAndChildFollowTheSize) {
  FramedForm f;
  TQPanel& q = f.QpnlApplication;
  std::vector<Bounds> childSeenByEvent;
  q.OnQResize = [&] { childSeenByEvent.push_back(f.pnlInner.BoundsRect()); };
  q.SetTL_Bitmap(Filled(12, 10, RGB(10, 0, 0)));
  q.SetT_Bitmap(Filled(1, 6, RGB(20, 0, 0)));
  q.SetL_Bitmap(Filled(5, 1, RGB(30, 0, 0)));
  q.SetBR_Bitmap(Filled(15, 12, RGB(40, 0, 0)));
  EXPECT_EQ(q.Piece(qpTop).BoundsRect(), (Bounds{12, 0, 388, 6}));
  EXPECT_EQ(q.Piece(qpBottomRight).BoundsRect(), (Bounds{385, 288, 15, 12}));
  EXPECT_TRUE(q.Piece(qpLeft).Visible());
  EXPECT_FALSE(q.Piece(qpRight).Visible());  // no picture, no piece
  EXPECT_EQ(q.Piece(qpTop).Picture().Pixel(0, 0), RGB(20, 0, 0));
  // The child sits inside the left (5) and top (6) pieces. With no right or bottom pieces it
  // reaches the far edges: 400 - 5 wide and 300 - 6 high.
  EXPECT_EQ(f.pnlInner.BoundsRect(), (Bounds{5, 6, 395, 294}));
  // The frame took the child's colour; the child lost its caption.
  EXPECT_EQ(q.GetColor(), clWhite);
  EXPECT_EQ(f.pnlInner.Caption(), "");

  f.SetClientWidth(300);
  ASSERT_FALSE(childSeenByEvent.empty());
  // Width 300 gives the child 295 and leaves the top piece 300 - 12 = 288.
  EXPECT_EQ(childSeenByEvent.back(), (Bounds{5, 6, 295, 294}));  // arranged before the event runs
  EXPECT_EQ(q.Piece(qpTop).Width(), 288);

  q.SetInternalBorder(3);
  // An inner border of 3 moves the child in by 3 on every side: 5 + 3, 6 + 3, 295 - 6 and 294 - 6.
  EXPECT_EQ(f.pnlInner.BoundsRect(), (Bounds{8, 9, 289, 288}));
  q.SetInternalBorder(0);
  q.SetBorderVisible(false);
  // With the border hidden, the child fills the whole 300 by 300 client.
  EXPECT_EQ(f.pnlInner.BoundsRect(), (Bounds{0, 0, 300, 300}));
  // Indexes 0 to 7 are checked, and each piece hides with the border.
  for (int i = 0; i < 8; ++i) EXPECT_FALSE(q.Piece(i).Visible()) << i;
  q.SetBorderVisible(true);
  EXPECT_TRUE(q.Piece(qpTopLeft).Visible());
}

// Changing the caller's bitmap afterwards must leave both the stored picture and the shown piece
// unchanged.
TEST(TQPanel, TheBorderKeepsItsOwnCopyOfEachPicture) {
  FramedForm f;
  Bitmap corner = Filled(12, 10, RGB(1, 2, 3));
  f.QpnlApplication.SetTL_Bitmap(corner);
  corner.SetPixel(0, 0, RGB(9, 9, 9));
  EXPECT_EQ(f.QpnlApplication.TL_Bitmap().Pixel(0, 0), RGB(1, 2, 3));
  EXPECT_EQ(f.QpnlApplication.Piece(qpTopLeft).Picture().Pixel(0, 0), RGB(1, 2, 3));
}

// A dialog with two picture buttons (OK with modal result 1, Cancel with 2) over the main window's two
// image lists, and an ordinary default button that must not take Enter from a picture button.
struct WizardPage : Form {
  // Index 0 is blue 200 plain and red 200 focused; index 1 is the darker 100 of each. One pixel
  // therefore tells both the button and its focus.
  WizardPage() : Form(nullptr) {
    SetClientWidth(300);
    SetClientHeight(120);
    ilstWizardButtons.Add(Filled(80, 24, RGB(0, 0, 200)));
    ilstWizardButtons.Add(Filled(80, 24, RGB(0, 0, 100)));
    ilstWizardButtons_Focus.Add(Filled(80, 24, RGB(200, 0, 0)));
    ilstWizardButtons_Focus.Add(Filled(80, 24, RGB(100, 0, 0)));
    for (TGraphicButton* b : {&btnOK, &btnCancel}) {
      b->SetNonFocusImageList(&ilstWizardButtons);
      b->SetFocusedImageList(&ilstWizardButtons_Focus);
    }
    btnOK.SetImageIndex(0);
    btnOK.SetModalResult(mrOk);
    btnOK.SetBounds(10, 80, 80, 24);
    btnCancel.SetImageIndex(1);
    btnCancel.SetModalResult(mrCancel);
    btnCancel.SetBounds(100, 80, 80, 24);
    btnDefault.SetDefault(true);
    btnDefault.SetBounds(200, 80, 75, 24);
    btnDefault.OnClick = [this] { log.push_back("default"); };
    btnOK.OnClick = [this] { log.push_back("ok with result " + std::to_string(ModalResult())); };
  }
  ImageList ilstWizardButtons{this, 80, 24};
  ImageList ilstWizardButtons_Focus{this, 80, 24};
  Edit edtName{this};
  TGraphicButton btnOK{this};
  TGraphicButton btnCancel{this};
  Button btnDefault{this};
  std::vector<std::string> log;
};

// Reads pixel (5, 5) of the picture window inside the button.
COLORREF Shown(const TGraphicButton& b) { return b.Picture().Picture().Pixel(5, 5); }

TEST(TGraphicButton, ShowsTheFocusedOrUnfocusedPicture) {
  WizardPage p;
  p.Show();
  // Nothing is focused yet, so each button shows its plain face.
  EXPECT_EQ(Shown(p.btnOK), RGB(0, 0, 200));
  EXPECT_EQ(Shown(p.btnCancel), RGB(0, 0, 100));
  p.btnOK.SetFocus();
  EXPECT_EQ(Shown(p.btnOK), RGB(200, 0, 0));
  p.btnCancel.SetFocus();
  EXPECT_EQ(Shown(p.btnOK), RGB(0, 0, 200));
  EXPECT_EQ(Shown(p.btnCancel), RGB(100, 0, 0));
  // A bitmap wider than 2 pixels wins over the list and gives the button its size.
  p.btnOK.SetFocusedBitmap(Filled(90, 30, RGB(0, 150, 0)));
  // The 90 by 30 bitmap resizes the button.
  EXPECT_EQ(p.btnOK.Width(), 90);
  EXPECT_EQ(p.btnOK.Height(), 30);
  p.btnOK.SetFocus();
  EXPECT_EQ(Shown(p.btnOK), RGB(0, 150, 0));
  // A 2-pixel bitmap counts as none: the list's picture shows.
  p.btnCancel.SetNonFocusBitmap(Filled(2, 30, RGB(0, 99, 0)));
  // The list's index 1 still shows, and the button keeps the list's width of 80.
  EXPECT_EQ(Shown(p.btnCancel), RGB(0, 0, 100));
  EXPECT_EQ(p.btnCancel.Width(), 80);
  p.btnCancel.SetImageIndex(0);
  EXPECT_EQ(Shown(p.btnCancel), RGB(0, 0, 200));
}

TEST(TGraphicButton, ModalResultReachesTheFormBeforeTheClickEvent) {
  WizardPage p;
  // Posted rather than sent, so the press and release are handled inside ShowModal's own message
  // loop.
  p.OnShow = [&] { PostMessageW(p.btnOK.Picture().Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
                   PostMessageW(p.btnOK.Picture().Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5)); };
  EXPECT_EQ(p.ShowModal(), mrOk);
  // OnClick logs a ModalResult of 1, so the form had the result before the event ran.
  EXPECT_EQ(p.log, (std::vector<std::string>{"ok with result 1"}));
}

TEST(TGraphicButton, PressMovesItOnePixelOnceAndEveryReleaseMovesItBack) {
  WizardPage p;
  TGraphicButton& b = p.btnCancel;
  const HWND pic = b.Picture().Handle();
  int clicks = 0;
  b.OnClick = [&] { ++clicks; };
  SendMessageW(pic, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // The right press arrives while the left is still down and must not move the button a second
  // pixel.
  SendMessageW(pic, WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON, MAKELPARAM(5, 5));  // a second press
  // One pixel right and down from (100, 80).
  EXPECT_EQ(b.BoundsRect(), (Bounds{101, 81, 80, 24}));
  EXPECT_TRUE(b.Pressed());
  // The release lands outside the 80 by 24 button, so the button only moves back.
  SendMessageW(pic, WM_LBUTTONUP, 0, MAKELPARAM(500, 500));  // released outside: back, no click
  EXPECT_EQ(b.BoundsRect(), (Bounds{100, 80, 80, 24}));
  EXPECT_EQ(clicks, 0);
  SendMessageW(pic, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // Taking the capture to the form and releasing it ends the press just as a release would.
  SetCapture(p.Handle());  // the mouse taken away mid-press: back as well
  ReleaseCapture();
  EXPECT_EQ(b.BoundsRect(), (Bounds{100, 80, 80, 24}));
  EXPECT_FALSE(b.Pressed());
}

TEST(TGraphicButton, ReleasingSpaceOrEnterClicksAndOtherKeysAreTheForms) {
  WizardPage p;
  p.Show();
  TGraphicButton& b = p.btnCancel;
  int clicks = 0;
  std::vector<WORD> keyUps;
  b.OnClick = [&] { ++clicks; };
  b.OnKeyUp = [&](WORD& key, ShiftState) { keyUps.push_back(key); };
  b.SetFocus();
  for (WORD key : std::initializer_list<WORD>{VK_SPACE, VK_RETURN, 'A'}) {
    SendMessageW(b.Handle(), WM_KEYDOWN, key, 0);
    // 0xC0000000 sets the previous-state and transition bits that a real key-up carries.
    SendMessageW(b.Handle(), WM_KEYUP, key, 0xC0000000);
  }
  EXPECT_EQ(clicks, 2);
  // Space and Enter each click on release and never reach OnKeyUp; 'A' goes on to it.
  EXPECT_EQ(keyUps, (std::vector<WORD>{'A'}));  // the two clicking keys were consumed
  EXPECT_TRUE(p.log.empty());                    // Enter did not reach the default button
}

// Records the addresses it would open instead of starting a browser.
struct RecordingLink : TLinkLabel {
  using TLinkLabel::TLinkLabel;
  // Records the link, and the cursor shown at that moment, instead of starting a browser.
  void OpenLink(const std::string& link) override {
    opened.push_back(link);
    cursorWhileOpening = ScreenCursor();
  }
  std::vector<std::string> opened;
  Cursor cursorWhileOpening = crDefault;
};

struct LinkCase {
  const char* link;
  bool opened;
};

// Names each parameter by its address in the test output.
void PrintTo(const LinkCase& c, std::ostream* os) { *os << '"' << c.link << '"'; }

class LinkClick : public ::testing::TestWithParam<LinkCase> {};

// The click event runs once for every address. Only the cases marked true are opened, under the
// hourglass, and the cursor is back to the default afterwards.
TEST_P(LinkClick, OpensOnlyWebAddressesAndAlwaysRunsTheClickEvent) {
  Form form(nullptr);
  RecordingLink lnk(&form);
  int clicks = 0;
  lnk.OnClick = [&] { ++clicks; };
  lnk.SetCaption("Click here to view your online photo album");
  lnk.SetLink(GetParam().link);
  SendMessageW(lnk.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 1));
  SendMessageW(lnk.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(1, 1));
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(lnk.opened, GetParam().opened ? std::vector<std::string>{GetParam().link} : std::vector<std::string>{});
  if (GetParam().opened) {
    EXPECT_EQ(lnk.cursorWhileOpening, crHourGlass);
  }
  EXPECT_EQ(ScreenCursor(), crDefault);
}

// Opened: http and https addresses with a host, in any letter case. Refused: an empty address, one
// with no host, file, a plain path, a script address, and addresses holding a quote or a space.
INSTANTIATE_TEST_SUITE_P(Cases, LinkClick,
                         ::testing::Values(LinkCase{"http://www.quorin.example/krindex.html", true},
                                           LinkCase{"HTTPS://photos.zelvo.example/BrowsePhotos.jsp?id=7", true},
                                           LinkCase{"", false},
                                           LinkCase{"http://", false},
                                           LinkCase{"https:///etc", false},
                                           LinkCase{"file:///C:/Windows/notepad.exe", false},
                                           LinkCase{"C:\\Windows\\notepad.exe", false},
                                           LinkCase{"javascript:alert(1)", false},
                                           LinkCase{"http://example.com/\" --new-window \"file:///C:/", false},
                                           LinkCase{"http://example.com/a b", false}));

// A link has the blue underlined look, the hand cursor, no tab stop, and its address as hint.
TEST(TLinkLabel, LooksLikeALinkAndItsAddressIsItsHint) {
  Form form(nullptr);
  TLinkLabel lnk(&form);
  lnk.SetLink("http://www.quorin.example/krindex.html");
  EXPECT_EQ(lnk.Hint(), "http://www.quorin.example/krindex.html");
  EXPECT_TRUE(lnk.GetFont().underline);
  EXPECT_EQ(lnk.GetFont().color, clBlue);
  EXPECT_EQ(lnk.GetCursor(), crHandPoint);
  EXPECT_FALSE(lnk.TabStop());
  bool hasLink = false;
  // Link is a text property, so LoadStringProperties can replace a "#" number in it just as it
  // does a caption.
  for (const TextProperty& p : lnk.TextProperties()) hasLink |= p.name == "Link";
  EXPECT_TRUE(hasLink);  // a form walk can rewrite it like a caption
}

}  // namespace
