// A gallery window in the shape of the main window (framed panels, a label menu bar with pop-up menus,
// a tool bar of picture buttons, a splitter, a link and a status bar), for looking at the controls.
// With "/selftest" it checks its own layout and ends; without, it runs until closed.
#include "app/workspace/GraphicButton.h"
#include "app/workspace/LinkLabel.h"
#include "app/workspace/QPanel.h"
#include "kit/forms/Application.h"
#include "kit/forms/Form.h"
#include "kit/forms/Gauge.h"
#include "kit/forms/ImageList.h"
#include "kit/forms/Label.h"
#include "kit/forms/Lists.h"
#include "kit/forms/Menu.h"
#include "kit/forms/Splitter.h"
#include "kit/forms/StatusBar.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace kit::forms;

namespace {

// The dark end of every frame gradient, and the colour of the corner discs.
constexpr Color kFrame = 0x5C4636;      // the frame's slate blue
// The light end of the edge gradients, at the outer side of the band.
constexpr Color kFrameLight = 0x8A7460;
constexpr Color kPhotoBack = 3158064;  // the photo view's background

// An edge piece: a band that goes from the light to the dark frame colour across its thickness.
Bitmap Edge(int width, int height, bool horizontal) {
  // Edge: the gradient runs across the band's thickness. For a horizontal piece t is the row, so
  // each row has one colour. mix goes from 0 on the first row to 255 on the last. With span 7, t =
  // 3 gives 255 * 3 / 6 = 127, about halfway. A span of 1 uses mix 0 instead of dividing by zero.
  Bitmap b(width, height);
  const int span = horizontal ? height : width;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int t = horizontal ? y : x;
      const int mix = span > 1 ? 255 * t / (span - 1) : 0;
      auto channel = [&](int shift) {
        // Shifts 0, 8 and 16 pick red, green and blue out of the COLORREF layout, each blended on
        // its own.
        const int a = (ColorToRGB(kFrameLight) >> shift) & 0xFF, z = (ColorToRGB(kFrame) >> shift) & 0xFF;
        return a + (z - a) * mix / 255;
      };
      b.SetPixel(x, y, RGB(channel(0), channel(8), channel(16)));
    }
  return b;
}

// A corner piece: a quarter disc of the frame colour on the window colour.
Bitmap Corner(int size, bool right, bool bottom, Color outside) {
  // Corner: the piece starts in the window colour, and only pixels within size - 1 of the corner
  // facing into the panel take the frame colour. For the top-left piece of size 7, pixel (0,0) has
  // dx = dy = 6 and 72 > 36, so it keeps the outside colour and the outer corner looks round.
  Bitmap b(size, size, outside);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const int dx = right ? x : size - 1 - x, dy = bottom ? y : size - 1 - y;
      if (dx * dx + dy * dy <= (size - 1) * (size - 1)) b.SetPixel(x, y, ColorToRGB(kFrame));
    }
  return b;
}

void FrameWith(TQPanel& q, Color outside) {
  // k is the border thickness. CheckLayout expects the child panel at 7,7 and 14 pixels smaller
  // than its frame. Top and bottom edges are 1 wide by k high, and the sides are k wide by 1 high.
  const int k = 7;
  q.SetTL_Bitmap(Corner(k, false, false, outside));
  q.SetTR_Bitmap(Corner(k, true, false, outside));
  q.SetBL_Bitmap(Corner(k, false, true, outside));
  q.SetBR_Bitmap(Corner(k, true, true, outside));
  q.SetT_Bitmap(Edge(1, k, true));
  q.SetB_Bitmap(Edge(1, k, true));
  q.SetL_Bitmap(Edge(k, 1, false));
  q.SetR_Bitmap(Edge(k, 1, false));
}

// A button face: a rounded plate with its text; focused faces have a brighter plate.
Bitmap Face(const std::string& text, bool focused) {
  // 84 by 26 matches both image lists and the buttons' bounds, so a face fills its button.
  Bitmap b(84, 26, clBtnFace);
  Canvas c(b);
  HBRUSH plate = CreateSolidBrush(focused ? RGB(70, 120, 200) : RGB(96, 110, 130));
  HPEN edge = CreatePen(PS_SOLID, 1, focused ? RGB(30, 60, 140) : RGB(60, 70, 85));
  SelectObject(c.Handle(), plate);
  SelectObject(c.Handle(), edge);
  RoundRect(c.Handle(), 0, 0, 84, 26, 10, 10);
  Font f{"Tahoma", 8, true};
  f.color = clWhite;
  c.SetFont(f);
  c.WriteText({0, 0, 84, 26}, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  // The stock objects are selected back before the brush and pen are deleted, because a GDI object
  // must not be deleted while it is selected into a DC.
  SelectObject(c.Handle(), GetStockObject(NULL_BRUSH));
  SelectObject(c.Handle(), GetStockObject(BLACK_PEN));
  DeleteObject(plate);
  DeleteObject(edge);
  return b;
}

// cmOpenFolder starts at 1, leaving 0 for entries that carry no command.
enum Command { cmOpenFolder = 1, cmSaveAs, cmPrint, cmExit, cmUndo, cmCopy, cmSelectAll, cmSlideShow, cmFullScreen,
               cmRotateLeft, cmRotateRight, cmCrop, cmTrimNone, cmTrim4x6, cmContents, cmAbout };

// Entries with command 0 carry no command: the "-" lines and the Trim Ratio entry. The level-1
// entries follow Trim Ratio in kPhotoMenu.
const MenuEntry kFileMenu[] = {{0, cmOpenFolder, "mkOpen", "&Open Folder...\tCtrl+O"},
                               {0, cmSaveAs, "mkSaveAs", "Save &As...\tCtrl+Shift+S"},
                               {0, cmPrint, "mkPrint", "&Print...\tCtrl+P"},
                               {0, 0, "N1", "-"},
                               {0, cmExit, "mkExit", "E&xit\tCtrl+Q"}};
const MenuEntry kEditMenu[] = {{0, cmUndo, "mkUndo", "&Undo\tCtrl+Z"},
                               {0, cmCopy, "mkCopy", "&Copy\tCtrl+C"},
                               {0, 0, "N2", "-"},
                               {0, cmSelectAll, "mkSelectAll", "Select &All\tCtrl+A"}};
const MenuEntry kViewMenu[] = {{0, cmSlideShow, "mkSlideShow", "&Slide Show\tAlt+S"},
                               {0, cmFullScreen, "mkFullScreen", "&Full Screen\tCtrl+Space"}};
const MenuEntry kPhotoMenu[] = {{0, cmRotateLeft, "mkRotateLeft", "Rotate &Left\tAlt+L"},
                                {0, cmRotateRight, "mkRotateRight", "Rotate &Right\tAlt+R"},
                                {0, cmCrop, "mkCrop", "&Crop"},
                                {0, 0, "mkTrim", "&Trim Ratio"},
                                {1, cmTrimNone, "mkNoBound", "&None"},
                                {1, cmTrim4x6, "mk4x6", "&4 x 6"}};
const MenuEntry kHelpMenu[] = {{0, cmContents, "Contents1", "&Contents\tF1"}, {0, 0, "N3", "-"},
                               {0, cmAbout, "About1", "&About Kestrune..."}};

class TfrmGallery : public Form {
 public:
  TfrmGallery() : Form(nullptr) {
    SetCaption("Kestrune");
    SetBounds(40, 30, 743, 558);
    SetShowHint(true);

    QpnlApplication.SetAlign(alClient);
    pnlApplication.SetColor(clBtnFace);
    // The frame holds pnlApplication inside its border; CheckLayout expects it at 7,7.
    QpnlApplication.SetChildPanel(&pnlApplication);
    FrameWith(QpnlApplication, clBtnFace);

    pnlMenu.SetAlign(alTop);
    pnlMenu.SetHeight(24);
    pnlMenu.SetBevelOuter(bvNone);
    lblFileMenu.SetCaption("File");
    lblEditMenu.SetCaption("Edit");
    lblViewMenu.SetCaption("View");
    lblphotomenu.SetCaption("Photo");
    lblHelpMenu.SetCaption("Help");
    // Labels are placed left to right, each 18 pixels after the previous label's width.
    int x = 8;
    for (auto [label, menu] : {std::pair{&lblFileMenu, &Popfilemenu}, {&lblEditMenu, &Popeditmenu},
                               {&lblViewMenu, &Popviewmenu}, {&lblphotomenu, &popPhotoMenu},
                               {&lblHelpMenu, &Pophelpmenu}}) {
      label->SetLeft(x);
      label->SetTop(5);
      x += label->Width() + 18;
      // Copied to plain locals so the lambda captures pointers; a structured binding cannot be
      // captured before C++20.
      PopupMenu* m = menu;
      Label* l = label;
      l->OnMouseDown = [this, l, m](MouseButton, ShiftState, int, int) {
        // The point is just inside the label's left edge and 3 pixels above the menu bar's bottom,
        // in pnlMenu's client coordinates. It is converted to screen coordinates before Popup.
        POINT p{l->Left() + 6, pnlMenu.Height() - 3};
        ClientToScreen(pnlMenu.Handle(), &p);
        m->Popup(p.x, p.y);
      };
      // All five menus send their commands to Dispatch.
      m->OnCommand = [this](int command) { Dispatch(command); };
    }

    pnlToolbar.SetAlign(alTop);
    pnlToolbar.SetHeight(38);
    pnlToolbar.SetBevelOuter(bvNone);
    const char* faces[] = {"Rotate Left", "Rotate Right", "Crop", "Quick Fix"};
    // The same index in both lists holds one button's normal and focused faces.
    for (int i = 0; i < 4; ++i) {
      ilstWizardButtons.Add(Face(faces[i], false));
      ilstWizardButtons_Focus.Add(Face(faces[i], true));
    }
    int bx = 8;
    for (TGraphicButton* b : {&btnRotateLeft, &btnRotateRight, &btnCrop, &btnQuickFix}) {
      b->SetNonFocusImageList(&ilstWizardButtons);
      b->SetFocusedImageList(&ilstWizardButtons_Focus);
      // The index follows the order of faces, so each button shows its own text.
      b->SetImageIndex(static_cast<int>(b == &btnRotateLeft ? 0 : b == &btnRotateRight ? 1 : b == &btnCrop ? 2 : 3));
      b->SetBounds(bx, 6, 84, 26);
      // A step of 92 is the 84-pixel width plus an 8-pixel gap.
      bx += 92;
    }
    btnRotateLeft.SetHint("Rotate the photo to the left");

    // The gauge's left of 426 puts it just past the first panel, which is 420 wide.
    stbMain.SetPanels({420, 200});
    stbMain.SetPanelText(0, "  12 photos in C:\\My Pictures\\Holiday 2003");
    pbrLoad.SetBounds(426, 3, 160, 16);
    pbrLoad.SetProgress(45);

    LeftQPanel.SetWidth(288);
    LeftQPanel.SetAlign(alLeft);
    LeftQPanel.SetConstraints(200, 0);
    LeftQPanel.SetChildPanel(&pnlLeft);
    pnlLeft.SetColor(clWindow);
    FrameWith(LeftQPanel, clBtnFace);
    lblFolders.SetBounds(10, 8, 200, 16);
    lblFolders.SetFont(kit::forms::Font{"Tahoma", 9, true});
    lblFolders.SetCaption("Recent Folders");
    lbxFolders.SetBounds(8, 30, 250, 200);
    lbxFolders.SetItems({"My Pictures", "Holiday 2003", "Garden", "Birthday party", "Scans"});
    lbxFolders.SetItemIndex(1);
    lnkWeb.SetBounds(10, 240, 200, 16);
    lnkWeb.SetCaption("Visit the Zelvo web site");
    lnkWeb.SetLink("http://www.zelvo.example/Welcome.jsp");

    // The splitter starts where the 288-wide left panel ends. CheckLayout expects it to be 3 wide
    // and the photo area to start at 291.
    Splitter3.SetLeft(288);
    Splitter3.SetMinSize(100);

    RightQPanel.SetAlign(alClient);
    RightQPanel.SetChildPanel(&pnlRight);
    pnlRight.SetColor(kPhotoBack);
    FrameWith(RightQPanel, clBtnFace);
    pbxPhoto.SetAlign(alClient);
    pbxPhoto.OnPaint = [this](Canvas& c) { PaintPhoto(c); };
  }

  // Lays itself out and says what is out of place; empty when all is where it belongs.
  std::vector<std::string> CheckLayout() {
    // Checks each control against fixed numbers and collects the description of every failed
    // check, so a run reports all misplacements at once.
    std::vector<std::string> faults;
    auto expect = [&](bool ok, const char* what) {
      if (!ok) faults.push_back(what);
    };
    // w and h are pnlApplication's client size, since everything except the frame sits inside it.
    const int w = pnlApplication.ClientWidth(), h = pnlApplication.ClientHeight();
    expect(QpnlApplication.BoundsRect() == Bounds{0, 0, ClientWidth(), ClientHeight()}, "frame fills the window");
    expect(pnlApplication.Left() == 7 && pnlApplication.Top() == 7, "frame's child inside its border");
    expect(pnlMenu.BoundsRect() == Bounds{0, 0, w, 24}, "menu bar on top");
    expect(pnlToolbar.BoundsRect() == Bounds{0, 24, w, 38}, "tool bar below the menu bar");
    expect(stbMain.Top() + stbMain.Height() == h && stbMain.Width() == w, "status bar at the bottom");
    // 62 is the menu bar's 24 plus the tool bar's 38. The left panel runs from there down to the
    // status bar's top.
    expect(LeftQPanel.BoundsRect() == Bounds{0, 62, 288, stbMain.Top() - 62}, "browsing panel on the left");
    expect(Splitter3.Left() == 288 && Splitter3.Width() == 3, "splitter after the browsing panel");
    expect(RightQPanel.Left() == 291 && RightQPanel.Left() + RightQPanel.Width() == w, "photo area takes the rest");
    // The frame's 7-pixel border on each side takes 14 from both the width and the height.
    expect(pnlRight.BoundsRect() == Bounds{7, 7, RightQPanel.Width() - 14, RightQPanel.Height() - 14},
           "photo panel inside its frame");
    expect(btnRotateLeft.Width() == 84 && btnRotateLeft.Height() == 26, "picture buttons take their face's size");
    return faults;
  }

 private:
  // Only Exit and About act; every other command is ignored.
  void Dispatch(int command) {
    if (command == cmExit) Close();
    if (command == cmAbout) App().MessageBox("Kestrune gallery of the forms kit.", "", MB_OK | MB_ICONINFORMATION);
  }

  void PaintPhoto(Canvas& c) {
    const int w = pbxPhoto.ClientWidth(), h = pbxPhoto.ClientHeight();
    // The photo is 3/4 of the width at 3:2, capped at h - 40 to leave room for the caption. For w
    // = 400 and h = 300: pw = 300 and ph = 200. For h = 200 the cap gives ph = 160.
    const int pw = w * 3 / 4, ph = pw * 2 / 3 > h - 40 ? h - 40 : pw * 2 / 3;
    const Bounds photo{(w - pw) / 2, (h - ph) / 2, pw, ph};
    // The shadow is offset 4 pixels and drawn first, so the photo covers all but its right and
    // bottom strips.
    c.Fill({photo.left + 4, photo.top + 4, photo.width, photo.height}, 0x181818);
    for (int y = 0; y < ph; ++y) {  // a sky over a meadow
      // t runs from 0 to 255 down the photo, and ph > 1 guards the division for a photo one row
      // high.
      const int t = 255 * y / (ph > 1 ? ph - 1 : 1);
      const COLORREF sky = RGB(90 + t / 4, 140 + t / 6, 220 - t / 8), grass = RGB(70, 120 + t / 8, 50);
      // The top three-fifths of the rows are sky and the rest is grass.
      c.Fill({photo.left, photo.top + y, pw, 1}, y < ph * 3 / 5 ? sky : grass);
    }
    c.Frame(photo, clWhite);
    kit::forms::Font f{"Tahoma", 8};
    f.color = clSilver;
    c.SetFont(f);
    c.WriteText({0, photo.bottom() + 8, w, 20}, "Garden - 1600 x 1200", DT_CENTER | DT_SINGLELINE);
  }

  ImageList ilstWizardButtons{this, 84, 26};
  ImageList ilstWizardButtons_Focus{this, 84, 26};
  PopupMenu Popfilemenu{this, kFileMenu};
  PopupMenu Popeditmenu{this, kEditMenu};
  PopupMenu Popviewmenu{this, kViewMenu};
  PopupMenu popPhotoMenu{this, kPhotoMenu};
  PopupMenu Pophelpmenu{this, kHelpMenu};

 public:
  // Each child takes a pointer to its parent member, and members are constructed in declaration
  // order, so every parent must be declared before its children.
  TQPanel QpnlApplication{this};
  Panel pnlApplication{this, &QpnlApplication};
  Panel pnlMenu{this, &pnlApplication};
  Label lblFileMenu{this, &pnlMenu};
  Label lblEditMenu{this, &pnlMenu};
  Label lblViewMenu{this, &pnlMenu};
  Label lblphotomenu{this, &pnlMenu};
  Label lblHelpMenu{this, &pnlMenu};
  Panel pnlToolbar{this, &pnlApplication};
  TGraphicButton btnRotateLeft{this, &pnlToolbar};
  TGraphicButton btnRotateRight{this, &pnlToolbar};
  TGraphicButton btnCrop{this, &pnlToolbar};
  TGraphicButton btnQuickFix{this, &pnlToolbar};
  StatusBar stbMain{this, &pnlApplication};
  Gauge pbrLoad{this, &stbMain};
  TQPanel LeftQPanel{this, &pnlApplication};
  Panel pnlLeft{this, &LeftQPanel};
  Label lblFolders{this, &pnlLeft};
  ListBox lbxFolders{this, &pnlLeft};
  TLinkLabel lnkWeb{this, &pnlLeft};
  Splitter Splitter3{this, &pnlApplication};
  TQPanel RightQPanel{this, &pnlApplication};
  Panel pnlRight{this, &RightQPanel};
  PaintBox pbxPhoto{this, &pnlRight};
};

}  // namespace

int main(int argc, char** argv) {
  const bool selfTest = argc > 1 && std::strcmp(argv[1], "/selftest") == 0;
  App().SetTitle("Kestrune");
  TfrmGallery form;
  App().SetMainForm(&form);
  // Without /selftest the message loop runs until the window is closed.
  if (!selfTest) {
    App().Run();
    return 0;
  }
  form.Show();
  // Pending messages, including those from showing, are handled before CheckLayout reads any
  // bounds.
  App().ProcessMessages();
  const std::vector<std::string> faults = form.CheckLayout();
  for (const std::string& f : faults) std::fprintf(stderr, "out of place: %s\n", f.c_str());
  // The exit code is 1 when any check failed, so a caller can tell from the code alone.
  return faults.empty() ? 0 : 1;
}
