// The main window: its controls and looks, creation, first show, closing and destruction.
#include "app/workspace/MainForm.h"

#include "app/AppFolders.h"
#include "app/Identity.h"
#include "app/ResourceStrings.h"
#include "app/Settings.h"
#include "app/StartArguments.h"
#include "app/TraceLog.h"
#include "app/service/ZVUTILS.h"
#include "app/workspace/CountDown.h"
#include "app/workspace/CustomMessage.h"
#include "app/workspace/ProgressDialog.h"
#include "app/workspace/QFileRoutine.h"
#include "app/workspace/Qroutine.h"
#include "app/workspace/RecentFolders.h"
#include "app/workspace/ResourcePictures.h"
#include "app/workspace/StringProperties.h"
#include "app/workspace/UserMessage.h"
#include "app/workspace/WizardFaces.h"
#include "kit/forms/Application.h"
#include "kit/forms/Screen.h"
#include "kit/text/Utf.h"

#include <tuple>

using namespace kit::forms;
using namespace kestrune;

// Builds the main window and runs its life cycle. The constructor registers the window as frmMain,
// lays out the panels, labels and buttons in BuildLooks, wires their events in WireEvents, and
// runs FormCreate last. Menu items and most buttons route through ExecuteCommand with a command
// number. Three static flags shared by every instance guard the steps that must run once: FormShow
// runs Setup only on the first show, FormClose writes nothing while startingUp_ holds, and
// FormDestroy only undoes a completed FormCreate. Closing saves the window placement and settings,
// and destruction saves the recent folders.
TfrmMain* frmMain = nullptr;

namespace {

// Also the colour of the panels behind the buttons, so the masked pixels match their background.
constexpr Color kFace = 0xF0EAE6;       // the window's own colour (the tool-bar pictures are masked by it)
constexpr Color kPhotoBack = 0x303030;  // the photo view's background
// Cursor ids that FormCreate registers from the program's HANDOVER and HANDDOWN cursors.
constexpr Cursor kHandOver = 51, kHandDown = 52;
// Width of every tool, zoom and service-free tool button; the toolbar layout advances x by it.
constexpr int kToolWidth = 68;

// Tool-bar picture indexes in the program's "TOOLPICTURES" strip.
enum ToolPicture { tpRotateLeft, tpRotateRight, tpCrop, tpRedEye, tpQuickFix, tpDelete, tpZoomIn, tpZoomOut,
                   // Each value is the picture's position in the strip, so tpRotateLeft is 0 and
                   // tpPrints is 12.
                   tpFullScreen, tpSlideShow, tpUpload, tpShare, tpPrints };

}  // namespace

bool TfrmMain::StartingUp() { return startingUp_; }

// The probe is built on the first call and lives for the whole process. Tests replace its
// functions through the returned reference, and every later call sees the replacement.
TfrmMain::SystemProbe& TfrmMain::Probe() {
  static SystemProbe probe{
      [] {
        HDC screen = GetDC(nullptr);
        // Depth is bits per pixel times planes, so 32 bits on 1 plane gives 32. With no screen DC
        // the result is 0.
        const int bits = screen ? GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES) : 0;
        if (screen) ReleaseDC(nullptr, screen);
        return bits;
      },
      []() -> std::int64_t {
        std::string temporary;
        GetFolder(folder_id::Temporary, temporary);
        // Only a path that starts with a drive letter and a colon, such as "C:\Temp", names a
        // drive. A UNC path or an empty path gives -1 without asking the disk.
        const char drive = temporary.size() >= 2 && temporary[1] == ':' ? temporary[0] : '\0';
        return drive ? DiskFreeBytes(drive) : -1;
      }};
  return probe;
}

TfrmMain::TfrmMain(Component* owner) : Form(owner), OneInstance1(this, kApplicationTitle) {
  // Set before BuildLooks and FormCreate run, so any code they reach that reads frmMain already
  // finds this window.
  frmMain = this;
  SetName("frmMain");
  SetCaption("Kestrune");
  SetBounds(40, 30, 743, 558);
  SetKeyPreview(true);
  SetColor(kFace);
  SetShowHint(true);
  BuildLooks();
  WireEvents();
  // Runs after the layout and the events, because it reads button sizes and positions such as
  // btnrotate270's height.
  FormCreate();
}

TfrmMain::~TfrmMain() {
  // FormDestroy returns at once unless FormCreate completed. frmMain is cleared only while it
  // still points here, so a window registered later keeps it.
  FormDestroy();
  if (frmMain == this) frmMain = nullptr;
}

void TfrmMain::BuildLooks() {
  LoadWizardFaces(ilstWizardButtons, ilstWizardButtons_Focus);
  const Bitmap toolPictures = ProgramBitmap("TOOLPICTURES"), grayTools = ProgramBitmap("TOOLPICTURES_GRAY");
  // A missing bitmap resource leaves its image list empty instead of adding an empty strip.
  if (!toolPictures.Empty()) ilstButtons.AddMasked(toolPictures, kFace);
  if (!grayTools.Empty()) ilstButtonsDisabled.AddMasked(grayTools, kFace);
  const Bitmap frame = ProgramBitmap("FRAME");

  QpnlApplication.SetAlign(alClient);
  QpnlApplication.SetBorderVisible(false);
  pnlApplication.SetColor(kFace);
  QpnlApplication.SetChildPanel(&pnlApplication);

  pnlMenu.SetAlign(alTop);
  pnlMenu.SetHeight(24);
  pnlMenu.SetBevelOuter(bvNone);
  int x = 10;
  for (Label* label : {&lblFileMenu, &lblEditMenu, &lblViewMenu, &lblphotomenu, &lblHelpMenu}) {
    label->SetLeft(x);
    label->SetTop(5);
    label->SetCursor(crHandPoint);
    x += label->Width() + 20;
  }
  lblFileMenu.SetCaption("File");
  lblEditMenu.SetCaption("Edit");
  lblViewMenu.SetCaption("View");
  lblphotomenu.SetCaption("Photo");
  lblHelpMenu.SetCaption("Help");
  x = 10;
  // The second pass recomputes each left from the widths the labels have after their captions are
  // set.
  for (Label* label : {&lblFileMenu, &lblEditMenu, &lblViewMenu, &lblphotomenu, &lblHelpMenu}) {
    label->SetLeft(x);
    x += label->Width() + 20;
  }
  kit::forms::Font debugFont = GetFont();
  debugFont.bold = true;
  debugFont.color = clRed;
  lblDebugMode.SetFont(debugFont);
  lblDebugMode.SetCaption("DEBUG MODE");
  // x is already 20 past the Help label, so the debug label starts 40 pixels after it.
  lblDebugMode.SetLeft(x + 20);
  lblDebugMode.SetTop(5);

  pnlToolbar.SetAlign(alTop);
  pnlToolbar.SetBevelOuter(bvNone);
  struct Tool {
    TSpeedButton* button;
    int picture;
    const char* caption;
    const char* hint;
    int gapBefore;
  };
  // gapBefore adds 10 pixels before Delete and before Full Screen, which splits the tools into
  // three groups.
  const Tool tools[] = {
      {&btnrotate270, tpRotateLeft, "Rotate Left", "Rotate the photo to the left", 0},
      {&btnrotate90, tpRotateRight, "Rotate Right", "Rotate the photo to the right", 0},
      {&btncrop, tpCrop, "Crop", "Crop the photo (right-click for the proportions)", 0},
      {&btnredeye, tpRedEye, "Red Eye", "Remove red eye", 0},
      {&btnquickfix, tpQuickFix, "Quick Fix", "Improve the colours and brightness at one click", 0},
      {&Deletebtn, tpDelete, "Delete", "Delete the selected photos", 10},
      {&fullscreenbtn, tpFullScreen, "Full Screen", "Show the photo on the whole screen", 10},
      {&btnslideshow, tpSlideShow, "Slide Show", "Play a slide show of the folder", 0},
  };
  // Layout starts at 6 and each button adds its gap plus kToolWidth. Rotate Left sits at 6, Rotate
  // Right at 74, and Delete at 6 + 5 * 68 + 10 = 356.
  x = 6;
  for (const Tool& t : tools) {
    x += t.gapBefore;
    t.button->SetImages(&ilstButtons, &ilstButtonsDisabled);
    t.button->SetImageIndex(t.picture);
    t.button->SetBounds(x, 4, kToolWidth, 46);
    t.button->SetCaption(t.caption);
    t.button->SetHint(t.hint);
    x += kToolWidth;
  }
  for (TSpeedButton* toggle : {&btncrop, &btnredeye, &fullscreenbtn, &btnslideshow}) toggle->SetAllowToggle(true);
  // Nothing to edit, delete or show until a folder is open and a photo is shown.
  for (TSpeedButton* b : {&btnrotate270, &btnrotate90, &btncrop, &btnredeye, &btnquickfix, &Deletebtn, &fullscreenbtn,
                          &btnslideshow, &btnZoomIn, &btnZoomOut})
    b->SetEnabled(false);
  btncrop.SetPopupMenu(&popCropRatio);

  pnlZoom.SetBevelOuter(bvNone);
  // x is 570 after the eight buttons, so the zoom panel starts at 580.
  pnlZoom.SetBounds(x + 10, 0, 200, 54);
  btnZoomIn.SetImages(&ilstButtons, &ilstButtonsDisabled);
  btnZoomIn.SetImageIndex(tpZoomIn);
  btnZoomIn.SetBounds(0, 4, kToolWidth, 46);
  btnZoomIn.SetCaption("Zoom In");
  btnZoomIn.SetHint("Show the photo larger");
  btnZoomOut.SetImages(&ilstButtons, &ilstButtonsDisabled);
  btnZoomOut.SetImageIndex(tpZoomOut);
  btnZoomOut.SetBounds(kToolWidth, 4, kToolWidth, 46);
  btnZoomOut.SetCaption("Zoom Out");
  btnZoomOut.SetHint("Show the photo smaller");
  // Placed just right of the two zoom buttons, at 2 * 68 + 8 = 144.
  lblZoomValue.SetBounds(2 * kToolWidth + 8, 20, 50, 16);
  lblZoomValue.SetCaption("");
  pnlApplyToolbar.SetBevelOuter(bvNone);
  // FormCreate later moves this panel onto the zoom panel's place.
  pnlApplyToolbar.Hide();

  pnlStatus.SetAlign(alBottom);
  pnlStatus.SetHeight(24);
  pnlStatus.SetBevelOuter(bvNone);
  for (Label* label : {&lblTotalCount, &lblSelCount, &lblFilename, &lbldimensions}) {
    label->SetCaption("");
    label->SetTop(5);
  }
  lblTotalCount.SetLeft(10);
  lblSelCount.SetLeft(200);
  lblFilename.SetLeft(400);
  lbldimensions.SetLeft(600);
  pbrLoad.SetBounds(500, 4, 120, 16);
  pbrLoad.Hide();
  // The debug buttons are 100 wide and start at 640, stepping 104 to leave 4 pixels between them.
  // FormCreate shows them only for a /DEBUG start.
  x = 640;
  const std::pair<Button*, const char*> debugButtons[] = {{&btnTestWrite, "Write PhotoID"},
                                                          {&btnTestRead, "Read PhotoID"},
                                                          {&btnTestClearAll, "clear all photoid"},
                                                          {&btnClearLog, "Clear Log"}};
  for (auto [button, caption] : debugButtons) {
    button->SetCaption(caption);
    button->SetBounds(x, 1, 100, 22);
    x += 104;
  }

  LeftQPanel.SetAlign(alLeft);
  LeftQPanel.SetWidth(288);
  LeftQPanel.SetChildPanel(&pnlLeft);
  pnlLeft.SetColor(clWindow);
  FrameWith(LeftQPanel, frame);
  pnlGetPhotos.SetAlign(alTop);
  pnlGetPhotos.SetHeight(34);
  pnlGetPhotos.SetBevelOuter(bvNone);
  pnlGetPhotos.SetColor(kFace);
  kit::forms::Font heading = GetFont();
  heading.bold = true;
  heading.size = 10;
  lbldirectory.SetFont(heading);
  lbldirectory.SetAutoSize(false);
  lbldirectory.SetBounds(6, 8, 150, 18);
  lbldirectory.SetCaption("");
  BtnOpenFolder.SetCaption("Open Folder...");
  BtnOpenFolder.SetBounds(160, 4, 110, 25);
  BtnOpenFolder.SetHint("Choose a folder of photos");
  pnlService.SetAlign(alBottom);
  pnlService.SetHeight(56);
  pnlService.SetBevelOuter(bvNone);
  pnlService.SetColor(kFace);
  const std::tuple<TSpeedButton*, int, const char*, const char*> services[] = {
      {&btnUpload, tpUpload, "Upload", "Upload the checked photos to your Zelvo albums"},
      {&btnShare, tpShare, "Share", "Share the checked photos with family and friends"},
      {&btnOrder, tpPrints, "Order Prints", "Order prints of the checked photos"}};
  for (auto [button, picture, caption, hint] : services) {
    button->SetImages(&ilstButtons, &ilstButtonsDisabled);
    button->SetImageIndex(picture);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetBounds(0, 5, 80, 46);
  }
  pnlGrid.SetAlign(alClient);
  pnlGrid.SetBevelOuter(bvNone);
  pnlGrid.SetColor(clWindow);
  // These stay as hidden controls; FormClose still writes edtdirectory's text into the settings.
  for (Control* hidden : std::initializer_list<Control*>{&edtdirectory, &lbxsource, &lbxUploadOriginal, &lbxUploadCopy})
    hidden->Hide();

  // The splitter starts at the left panel's right edge, 288.
  Splitter3.SetLeft(LeftQPanel.Width());
  Splitter3.SetWidth(5);
  Splitter3.SetMinSize(100);
  RightQPanel.SetAlign(alClient);
  RightQPanel.SetChildPanel(&pnlView);
  pnlView.SetColor(kPhotoBack);
  FrameWith(RightQPanel, frame);
}

void TfrmMain::WireEvents() {
  OnShow = [this] { FormShow(); };
  OnCloseQuery = [this](bool& canClose) { FormCloseQuery(canClose); };
  OnClose = [this](CloseAction& action) { FormClose(action); };
  OnKeyDown = [this](WORD& key, ShiftState shift) { FormKeyDown(key, shift); };
  OnKeyUp = [this](WORD& key, ShiftState shift) { FormKeyUp(key, shift); };
  OnResize = [this] { FormResize(); };
  pnlToolbar.OnResize = [this] { pnlToolbarResize(); };
  pnlGetPhotos.OnResize = [this] { pnlGetPhotosResize(); };
  LeftQPanel.OnQResize = [this] { LeftQPanelQResize(); };
  pnlService.OnResize = [this] { pnlServiceResize(); };
  // Moving the splitter runs the same layout pass as resizing the form.
  Splitter3.OnMoved = [this] { FormResize(); };
  OneInstance1.OnInstanceStarted = [this](const std::vector<std::string>& p) { OneInstance1InstanceStarted(p); };

  const std::pair<Label*, PopupMenu*> menus[] = {{&lblFileMenu, &Popfilemenu}, {&lblEditMenu, &Popeditmenu},
                                                 {&lblViewMenu, &Popviewmenu}, {&lblphotomenu, &popPhotoMenu},
                                                 {&lblHelpMenu, &Pophelpmenu}};
  for (auto [label, menu] : menus) {
    // label and menu are captured per pair, so each label pops up its own menu.
    label->OnMouseDown = [this, label, menu](MouseButton, ShiftState, int, int) { PopupLabelMenu(*label, *menu); };
    menu->OnCommand = [this](int command) { ExecuteCommand(command); };
  }
  popCropRatio.OnCommand = [this](int command) { ExecuteCommand(command); };
  // The crop-ratio menu reuses the photo menu's popup handler.
  popCropRatio.OnPopup = [this] { popPhotoMenuPopup(); };
  Popfilemenu.OnPopup = [this] { MenuImageClick(); };
  Popeditmenu.OnPopup = [this] { mnuEditClick(); };
  Popviewmenu.OnPopup = [this] { MenuViewClick(); };
  popPhotoMenu.OnPopup = [this] { popPhotoMenuPopup(); };

  const std::pair<Control*, int> clicks[] = {
      {&btnrotate270, cmRotateLeft}, {&btnrotate90, cmRotateRight}, {&btncrop, cmCrop},
      {&btnredeye, cmRedEye},        {&btnquickfix, cmQuickFix},    {&Deletebtn, cmDelete},
      {&fullscreenbtn, cmFullScreen}, {&btnslideshow, cmSlideShow},  {&btnUpload, cmUpload},
      {&btnShare, cmShare},          {&btnOrder, cmOrder},          {&btnZoomIn, cmZoomIn},
      {&btnZoomOut, cmZoomOut},      {&BtnOpenFolder, cmGetPhotos}};
  // The copied capture gives each handler its own command number.
  for (auto [control, command] : clicks) control->OnClick = [this, command = command] { ExecuteCommand(command); };
  btnClearLog.OnClick = [] { ClearLog(); };
  slideshowtimer.SetEnabled(false);
}

void TfrmMain::FormCreate() {
  // Only the first argument counts, and it is upper-cased before the comparison, so /debug and
  // /Debug also match.
  const bool debugStart = UpperText(ParamStr(1)) == "/DEBUG";
  // A button stays visible only when it already was visible and the start is a debug one.
  for (Button* b : {&btnTestWrite, &btnTestRead, &btnTestClearAll, &btnClearLog}) b->SetVisible(b->Visible() && debugStart);
  lblDebugMode.Hide();
  pnlApplyToolbar.SetLeft(pnlZoom.Left());
  pnlApplyToolbar.SetTop(pnlZoom.Top());
  LeftQPanel.SetConstraints(288, 0);
  // The button height plus three times its top gives 46 + 3 * 4 = 58. That leaves a 4-pixel margin
  // above and 8 below.
  pnlToolbar.SetHeight(btnrotate270.Height() + 3 * btnrotate270.Top());
  // InitialCode runs on every call. The steps below run once, until FormDestroy clears the static
  // created_.
  InitialCode();
  if (created_) return;
  const HINSTANCE program = GetModuleHandleW(nullptr);
  if (HCURSOR over = LoadCursorW(program, L"HANDOVER")) RegisterCursor(kHandOver, over);
  if (HCURSOR down = LoadCursorW(program, L"HANDDOWN")) RegisterCursor(kHandDown, down);
  recentFolders = LoadRecentFolders(CurrentAppFolders().dataFolder + kRecentFileName);
  LoadStringProperties(*this);
  created_ = true;
}

void TfrmMain::FormShow() {
  if (firstShow_) {
    firstShow_ = false;
    // firstShow_ is static, so a later window's first show does not run Setup again.
    Setup();
  }
}

void TfrmMain::FormCloseQuery(bool& canClose) {
  WriteLog("FormCloseQuery", "Close called");
  // The communications module is asked to let go once it is bound; until then nothing holds the window.
  canClose = true;
}

void TfrmMain::FormClose(CloseAction&) {
  if (startingUp_) return;  // a window whose set-up did not complete writes nothing
  // A second close request before the loop has ended (Alt+F4 is also seen on its release) writes nothing
  // more.
  if (closed_) return;
  closed_ = true;
  WriteLog("FormClose", "Closing...");
  Keypreparation(true);
  // The hourglass stays until the function returns, covering the deletes and the settings write.
  ScopedScreenCursor hourglass(crHourGlass);
  // A failed delete is ignored, and the list is cleared either way.
  for (const std::string& file : deleteLater_) DeleteFileW(kit::Widen(file).c_str());
  deleteLater_.clear();
  GeneralSettings& settings = ProgramSettings();
  WINDOWPLACEMENT placement{};
  // length must be set before GetWindowPlacement fills the structure. rcNormalPosition gives the
  // restored bounds even while the window is maximised.
  placement.length = sizeof placement;
  GetWindowPlacement(Handle(), &placement);
  SaveWindowPositions(settings, true, fullScreen_, GetWindowState() == wsMaximized, placement.rcNormalPosition);
  settings.WPanel = LeftQPanel.Width();
  SettingsWriteContext context{CurrentIdentity().appName, ProgramFile(), edtdirectory.Text()};
  const SettingsStatus status = WriteSettings(settings, context);
  // The warning text is the resource string whose id is the status value.
  if (status != SettingsStatus::Ok)
    ShowMessageBox(LoadStrFromRes(static_cast<unsigned>(status)), MB_OK | MB_ICONWARNING);
}

void TfrmMain::FormDestroy() {
  // Clearing created_ first turns a second call, such as the one from the destructor, into a
  // no-op. It also lets FormCreate run its once-only steps again.
  if (!created_) return;
  created_ = false;
  Guarded("FormDestroy", [this] {
    SaveRecentFolders(CurrentAppFolders().dataFolder + kRecentFileName, recentFolders);
    recentFolders.clear();
    FreeResourceLibrary();
  });
}

void TfrmMain::mkExitClick() { Close(); }

void TfrmMain::LoadStringProperties(Component& component) { kestrune::LoadStringProperties(component); }

void TfrmMain::LoadJPEGFromRes(const std::string& name, Image& picture) { kestrune::LoadJPEGFromRes(name, picture); }

void TfrmMain::ShowCustomMessage(const std::string& text) {
  // Each message gets a new modal dialog, which is destroyed when the function returns.
  TdlgCustomMessage dialog(nullptr);
  dialog.Label1.SetCaption(text);
  dialog.ShowModal();
}

int TfrmMain::ShowCustomConfirmDialog(const std::string& text) {
  TdlgCustomMessage dialog(nullptr);
  dialog.Label1.SetCaption(text);
  dialog.UseConfirmButtons();
  return dialog.ShowModal();
}

void TfrmMain::SecureWrite(const std::string& valueName, const std::string& data) {
  // Reads and writes both key their values by the identity's app name, so a read looks under the
  // same name a write used.
  ZVUTILS::SecureWrite(CurrentIdentity().appName, valueName, data);
}

std::string TfrmMain::SecureRead(const std::string& valueName) {
  return ZVUTILS::SecureRead(CurrentIdentity().appName, valueName);
}

LRESULT TfrmMain::WndProc(UINT msg, WPARAM wp, LPARAM lp) {
  // The base handler runs first, so HandleMinMaxInfo changes the limits the base handler already
  // filled in before the result is returned.
  const LRESULT result = Form::WndProc(msg, wp, lp);
  if (msg == WM_GETMINMAXINFO) HandleMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lp));
  return result;
}
