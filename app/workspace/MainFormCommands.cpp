// The main window's commands: the command bracket, keys, menus and their enabling, help and web pages,
// the progress display, the photo position across reloads, and the layout rules.
#include "app/workspace/MainForm.h"

#include "app/AppFolders.h"
#include "app/Identity.h"
#include "app/Settings.h"
#include "app/TraceLog.h"
#include "app/workspace/AboutBox.h"
#include "app/workspace/HtmlHelp.h"
#include "app/workspace/ProgressDialog.h"
#include "app/workspace/QFileRoutine.h"
#include "kit/forms/Application.h"

#include <algorithm>

using namespace kit::forms;
using namespace kestrune;

// Turns keys, menu picks, help and web requests into command ids, runs the few it handles itself
// and passes the rest to PendingCommand. Keypreparation switches key preview off for the length of
// a command, and endKeypreparation switches it back on, so each caller brackets its work between
// the two; FormKeyUp and NoCommandRunning both read key preview as the sign that no command runs.
// Keypreparation also asks a running load to stop and, when asked and the photo has changes,
// queues cmSave. The menu handlers rebuild a MenuContext and apply its rules before each menu
// shows. The photo position is kept across a reload, and the resize handlers lay out the panels.
void TfrmMain::Keypreparation(bool saveOffer) {
  SetKeyPreview(false);
  // This only sets the flag, so loading can still be true when Keypreparation returns; the load
  // has to notice cancelLoading itself.
  if (loading) cancelLoading = true;
  // Ending crop and red-eye mode, stopping the slide show and offering to save come with the photo view,
  // its editing and the slide show.
  if (saveOffer && imageChanged) PendingCommand(cmSave);
}

// It has to follow every Keypreparation, or key preview stays off and FormKeyUp ignores every
// later key.
void TfrmMain::endKeypreparation() { SetKeyPreview(true); }

void TfrmMain::FormKeyDown(WORD&, ShiftState) {
  // The main grid's key handling comes first here once the grid is part of the window.
}

// Gathers the state that MainKeyUp decides on, then runs each returned command in order with the
// same move; setting key to 0 when the result is consumed marks the key as handled for the caller.
void TfrmMain::FormKeyUp(WORD& key, ShiftState shift) {
  // Keys that reach the window itself while a command runs start nothing either.
  if (!KeyPreview()) return;
  KeyContext context;
  context.cropDown = btncrop.Down();
  context.redEyeDown = btnredeye.Down();
  context.slideShowRunning = slideShowRunning;
  context.fullScreenDown = fullscreenbtn.Down();
  context.inFullScreen = fullScreen_;
  // Set to false unconditionally, so MainKeyUp sees the grid as unfocused for every key.
  context.gridFocused = false;
  context.photoCurrent = !currentPhoto.empty();
  // True when the grid has a selection whose item is not the current photo path. With ItemIndex -1
  // the test stops at the first half and Item is never called.
  context.gridSelectionDiffers = lbxsource.ItemIndex() >= 0 && lbxsource.Item(lbxsource.ItemIndex()) != currentPhoto;
  context.deleteEnabled = Deletebtn.Enabled();
  context.loading = loading;
  const KeyUpResult result = MainKeyUp(key, shift & ssAlt, shift & ssCtrl, shift & ssShift, context);
  for (KeyCommand command : result.commands) RunKeyCommand(command, result.move);
  if (result.consumed) key = 0;
}

// Maps each key command either to a command id or to a direct change of buttons and state. Most go
// through ExecuteCommand, so ids it does not handle itself end in PendingCommand.
void TfrmMain::RunKeyCommand(KeyCommand command, const PhotoMove& move) {
  switch (command) {
    // Both keys close the window through Close directly, so they do not run mkExitClick, which the
    // cmExit menu command runs.
    case KeyCommand::CloseWindow: case KeyCommand::Exit: Close(); break;
    case KeyCommand::SaveAs: ExecuteCommand(cmSaveAs); break;
    case KeyCommand::Save: ExecuteCommand(cmSave); break;
    case KeyCommand::StartSlideShow: ExecuteCommand(cmSlideShow); break;
    case KeyCommand::CopyToClipboard: case KeyCommand::CopyCurrentPhoto: ExecuteCommand(cmCopy); break;
    case KeyCommand::OpenFileMenu: PopupLabelMenu(lblFileMenu, Popfilemenu); break;
    case KeyCommand::OpenEditMenu: PopupLabelMenu(lblEditMenu, Popeditmenu); break;
    case KeyCommand::OpenViewMenu: PopupLabelMenu(lblViewMenu, Popviewmenu); break;
    case KeyCommand::OpenPhotoMenu: PopupLabelMenu(lblphotomenu, popPhotoMenu); break;
    case KeyCommand::OpenHelpMenu: PopupLabelMenu(lblHelpMenu, Pophelpmenu); break;
    case KeyCommand::RotateLeft: ExecuteCommand(cmRotateLeft); break;
    case KeyCommand::RotateRight: ExecuteCommand(cmRotateRight); break;
    // Only switches debug mode on; no key command here switches it off, and the beep is the only
    // feedback.
    case KeyCommand::DebugModeOn:
      SetDebugMode(true);
      MessageBeep(0);
      break;
    case KeyCommand::FullScreen: ExecuteCommand(cmFullScreen); break;
    case KeyCommand::SelectAll: ExecuteCommand(cmSelectAll); break;
    case KeyCommand::DeselectAll: ExecuteCommand(cmDeselectAll); break;
    case KeyCommand::Delete: ExecuteCommand(cmDelete); break;
    case KeyCommand::PhotoInformation: ExecuteCommand(cmFileInfo); break;
    case KeyCommand::OpenFolder: ExecuteCommand(cmGetPhotos); break;
    case KeyCommand::Print: ExecuteCommand(cmPrint); break;
    case KeyCommand::Paste: ExecuteCommand(cmPaste); break;
    case KeyCommand::Undo: ExecuteCommand(cmUndo); break;
    case KeyCommand::EndCrop: btncrop.SetDown(false); break;
    case KeyCommand::EndRedEye: btnredeye.SetDown(false); break;
    case KeyCommand::LeaveFullScreen:
      fullscreenbtn.SetDown(false);
      flags_.fullScreen = true;
      break;
    case KeyCommand::MovePhoto: {
      // The max keeps last at 0 for an empty grid instead of -1.
      const int last = std::max(0, lbxsource.Count() - 1);
      // First and Last set the index outright, while Step adds move.step unclamped, so index 4
      // with step -5 gives -1 and the value can leave the range 0 to last.
      if (move.kind == PhotoMove::First) fullScreenIndex = 0;
      if (move.kind == PhotoMove::Last) fullScreenIndex = last;
      if (move.kind == PhotoMove::Step) fullScreenIndex += move.step;
      break;
    }
    case KeyCommand::CancelLoading: cancelLoading = true; break;
    case KeyCommand::ShowSelectedPhoto: ShowSelectedPhoto(); break;
    case KeyCommand::ZoomIn: ExecuteCommand(cmZoomIn); break;
    case KeyCommand::ZoomOut: ExecuteCommand(cmZoomOut); break;
    case KeyCommand::StretchToView: ExecuteCommand(cmStretch); break;
    case KeyCommand::ShrinkToView: ExecuteCommand(cmShrink); break;
    case KeyCommand::HelpContents: Contents1Click(); break;
    case KeyCommand::RenamePhoto: ExecuteCommand(cmRenamePhoto); break;
    case KeyCommand::RenameFolder: ExecuteCommand(cmRenameFolder); break;
    case KeyCommand::RefreshFolder: ExecuteCommand(cmRefresh); break;
    case KeyCommand::ClearUploadStatus: case KeyCommand::StopSlideShow: PendingCommand(cmNone); break;
  }
}

// Exit, options, about, help and the three web commands are run here; every other id goes to
// PendingCommand.
void TfrmMain::ExecuteCommand(int command) {
  switch (command) {
    case cmExit: mkExitClick(); break;
    case cmOptions: OptionsButtonClick(); break;
    case cmAbout: About1Click(); break;
    case cmContents: Contents1Click(); break;
    // The three web ids share one handler, which looks up the address by id.
    case cmZelvoWebSite: case cmZelvoSupport: case cmQuorinWebSite: mkquorinwebsiteClick(command); break;
    default: PendingCommand(command); break;
  }
}

// Opens the menu 6 pixels in from the label's left edge and 3 pixels above the bottom of pnlMenu,
// converted from pnlMenu client coordinates to screen coordinates. For example, a label at Left 40
// in a 24-pixel panel opens at client point (46, 21).
void TfrmMain::PopupLabelMenu(Label& label, PopupMenu& menu) {
  POINT p{label.Left() + 6, pnlMenu.Height() - 3};
  ClientToScreen(pnlMenu.Handle(), &p);
  menu.Popup(p.x, p.y);
}

// Takes a snapshot of everything the menu rules read, so each rule function depends only on this
// struct.
MenuContext TfrmMain::CurrentMenuContext() {
  MenuContext c;
  c.photoCurrent = !currentPhoto.empty();
  c.viewHoldsPhoto = !noImage;
  c.loading = loading;
  c.unsavedChanges = imageChanged;
  c.deleteEnabled = Deletebtn.Enabled();
  // For example, the items "a.jpg", ";b.jpg" and "" give gridCount 3 and checkedCount 2, because
  // an empty item counts as checked.
  c.gridCount = lbxsource.Count();
  // The grid's model marks an unchecked photo with ";" in front of its path.
  for (const std::string& item : lbxsource.Items())
    if (item.empty() || item[0] != ';') ++c.checkedCount;
  // Indexes 0 to 3 stand for Free, 4 x 6, 5 x 7 and 8 x 10, matched by index in PhotoMenuRules.
  c.aspectRatio = ProgramSettings().AspectRatioSetting;
  c.cropDown = btncrop.Down();
  c.cropEnabled = btncrop.Enabled();
  c.redEyeDown = btnredeye.Down();
  c.redEyeEnabled = btnredeye.Enabled();
  c.quickFixEnabled = btnquickfix.Enabled();
  c.slideShowDown = btnslideshow.Down();
  c.slideShowRunning = slideShowRunning;
  c.fullScreenDown = fullscreenbtn.Down();
  // Derived from gridCount, so it is true whenever the grid has any item, checked or not.
  c.folderHasPhotos = c.gridCount > 0;
  c.zoomInEnabled = btnZoomIn.Enabled();
  return c;
}

// Each handler rebuilds the context when its menu opens, so the enabling reflects the state at
// that moment.
void TfrmMain::MenuImageClick() { ApplyMenuRules(FileMenuRules(CurrentMenuContext()), {&Popfilemenu}); }
void TfrmMain::mnuEditClick() { ApplyMenuRules(EditMenuRules(CurrentMenuContext()), {&Popeditmenu}); }
void TfrmMain::MenuViewClick() { ApplyMenuRules(ViewMenuRules(CurrentMenuContext()), {&Popviewmenu}); }
void TfrmMain::popPhotoMenuPopup() {
  // The photo rules also name the crop-ratio items, so that popup is updated in the same pass.
  // Names a menu lacks are skipped.
  ApplyMenuRules(PhotoMenuRules(CurrentMenuContext()), {&popPhotoMenu, &popCropRatio});
}

void TfrmMain::OptionsButtonClick() {
  Keypreparation(false);
  PendingCommand(cmOptions);  // the options dialog comes with its own part
  endKeypreparation();
}

void TfrmMain::About1Click() {
  Keypreparation(false);
  // The box is modal, so endKeypreparation runs only after it has closed.
  Guarded("About1Click", [] {
    TdlgAboutBox about(nullptr);
    about.ShowModal();
  });
  endKeypreparation();
}

void TfrmMain::Contents1Click() { DisplayHelp(Handle(), "Whats_new.htm"); }

void TfrmMain::DisplayHelp(HWND owner, const std::string& topic) {
  // No separator is added, so the program folder is taken to end in one; the suffix after the file
  // name is passed on as it stands.
  ShowHelpTopic(owner, CurrentAppFolders().programFolder + "Kestrune 3.chm>TP", topic);
}

// The Zelvo pages carry the source id from the settings, or the identity's id when that setting is
// empty. Ids other than the three web commands give an empty string.
std::string TfrmMain::WebAddressOf(int command) const {
  const GeneralSettings& settings = ProgramSettings();
  const std::string source = settings.SourceID.empty() ? CurrentIdentity().sourceId : settings.SourceID;
  switch (command) {
    case cmZelvoWebSite: return settings.ZelvoWebSite + "/Welcome.jsp?sourceid=" + source;
    case cmZelvoSupport: return settings.ZelvoWebSite + "/HelpClient3.jsp?sourceid=" + source;
    case cmQuorinWebSite: return std::string(kMakerWebSite) + "/krindex.html";
    default: return {};
  }
}

void TfrmMain::mkquorinwebsiteClick(int command) {
  Keypreparation(false);
  OpenInBrowser(Handle(), WebAddressOf(command));
  endKeypreparation();
}

// Shows progress on the status bar and, when the settings allow it and the caller asks, in a
// modeless dialog that is created on first use and destroyed on hide.
void TfrmMain::showprogress(bool show, bool useDialog, const std::string& caption, const std::string& message,
                            int total, int position) {
  if (!show) {
    if (dlgProgress_) {
      // The member is cleared before Destroy, so dlgProgress_ never points at a destroyed dialog.
      TdlgProgress* dialog = dlgProgress_;
      dlgProgress_ = nullptr;
      Destroy(*dialog);
    }
    pbrLoad.Hide();
    pbrLoad.SetProgress(0);
    return;
  }
  // A zero total would divide by zero, and a position past total would exceed 100 percent, so such
  // calls change nothing, not even the bar.
  if (total == 0 || total < position) return;
  // The product is computed in 64 bits: position 30000000 of 40000000 gives 75, whereas 3000000000
  // would overflow a 32-bit int.
  const int percent = static_cast<int>(static_cast<long long>(position) * 100 / total);
  pbrLoad.SetProgress(percent);
  Guarded("showprogress", [&] {
    // The bar still moves when the dialog is off. A dialog that is already open is left as it is,
    // not hidden.
    if (!ProgramSettings().ShowDlgProgress || !useDialog) return;
    if (!dlgProgress_) {
      dlgProgress_ = &Create<TdlgProgress>();
      dlgProgress_->Show();
    }
    // Passing the text "SAME" keeps the current message or caption, so a caller can update only
    // the gauge.
    if (message != "SAME") dlgProgress_->lblmessage.SetCaption(message);
    if (caption != "SAME") dlgProgress_->SetCaption(caption);
    dlgProgress_->Gauge.SetProgress(percent);
    dlgProgress_->Repaint();
  });
}

void TfrmMain::hideprogress() { showprogress(false, false, {}, {}, 0, 0); }

// In full screen the full-screen index is kept. In a windowed slide show the grid index is written
// last and wins. Otherwise the grid index is kept.
void TfrmMain::storeposition() {
  if (fullScreen_ || slideShowRunning) savedPosition_ = fullScreenIndex;
  if (!fullScreen_) savedPosition_ = lbxsource.ItemIndex();
}

// Clamps the saved index into the reloaded list: 9 with 5 items gives 4, and -1 (no selection)
// gives 0. An empty list leaves everything unchanged.
void TfrmMain::readposition() {
  const int count = lbxsource.Count();
  if (count == 0) return;
  savedPosition_ = std::clamp(savedPosition_, 0, count - 1);
  if (fullScreen_ || slideShowRunning)
    fullScreenIndex = savedPosition_;
  else
    lbxsource.SetItemIndex(savedPosition_);
}

// Does nothing during start-up or when no photo is current.
void TfrmMain::FormResize() {
  if (startingUp_ || currentPhoto.empty()) return;
  const WindowState state = GetWindowState();
  // A normal window narrower than the left panel plus 30 pixels shrinks the panel to leave 30
  // pixels: width 400 with a 420-pixel panel sets the panel to 370.
  if (state == wsNormal && Width() < LeftQPanel.Width() + 30) LeftQPanel.SetWidth(Width() - 30);
  lastState_ = state;
  referenceWidth_ = LeftQPanel.Width();
  // The slide-show timer is paused while the crop mask is flagged for redraw, then restored to its
  // former state, so a stopped timer stays stopped.
  const bool timerRan = slideshowtimer.Enabled();
  slideshowtimer.SetEnabled(false);
  if (btncrop.Down()) flags_.maskUpdate = true;
  slideshowtimer.SetEnabled(timerRan);
  Invalidate();
}

void TfrmMain::pnlToolbarResize() {
  // pnlZoom stretches from its left edge to the toolbar's right edge, never below 0, and the apply
  // toolbar gets the same width.
  pnlZoom.SetWidth(std::max(0, pnlToolbar.ClientWidth() - pnlZoom.Left()));
  pnlApplyToolbar.SetWidth(pnlZoom.Width());
}

void TfrmMain::pnlGetPhotosResize() {
  // The open-folder button sits 6 pixels from the right edge. The folder label fills the space up
  // to 10 pixels before the button and shows only the last part of the path.
  BtnOpenFolder.SetLeft(std::max(0, pnlGetPhotos.ClientWidth() - BtnOpenFolder.Width() - 6));
  lbldirectory.SetWidth(std::max(0, BtnOpenFolder.Left() - 10 - lbldirectory.Left()));
  lbldirectory.SetCaption(LastPathPart(edtdirectory.Text()));
}

void TfrmMain::LeftQPanelQResize() { referenceWidth_ = LeftQPanel.Width(); }

// The three service buttons share the width of the panel under the thumbnails.
void TfrmMain::pnlServiceResize() {
  // Integer division leaves up to 2 pixels over, which are split to centre the row: a client width
  // of 200 gives buttons 66 wide starting at x 1.
  const int width = pnlService.ClientWidth() / 3;
  int x = (pnlService.ClientWidth() - 3 * width) / 2;
  for (TSpeedButton* button : {&btnUpload, &btnShare, &btnOrder}) {
    button->SetBounds(x, 5, width, 46);
    x += width;
  }
}

// Lets the window grow until its client area matches the screen by adding the frame size to the
// screen size. A 1016x740 window with a 1000x700 client on a 1920x1080 screen allows 1936x1120. If
// either query fails, info keeps its values.
void TfrmMain::HandleMinMaxInfo(MINMAXINFO& info) {
  RECT window, client;
  if (!GetWindowRect(Handle(), &window) || !GetClientRect(Handle(), &client)) return;
  info.ptMaxTrackSize.x = (window.right - window.left) - client.right + GetSystemMetrics(SM_CXSCREEN);
  info.ptMaxTrackSize.y = (window.bottom - window.top) - client.bottom + GetSystemMetrics(SM_CYSCREEN);
}

// Going full screen saves the window rectangle, hides the menu and toolbar panels, and places the
// window so its client area covers the whole screen. Leaving restores the rectangle and shows the
// panels. A call asking for the mode already in effect does nothing.
void TfrmMain::SetWindowFS(bool on) {
  if (on && !fullScreen_) {
    GetWindowRect(Handle(), &savedBounds_);
    RECT client;
    GetClientRect(Handle(), &client);
    POINT origin{0, 0};
    ClientToScreen(Handle(), &origin);
    // dx and dy are the offsets from the window corner to the client origin, for example 8 and 31;
    // moving the window to (-8, -31) puts the client area at (0, 0).
    const int dx = origin.x - savedBounds_.left, dy = origin.y - savedBounds_.top;
    const int extraW = (savedBounds_.right - savedBounds_.left) - client.right;
    const int extraH = (savedBounds_.bottom - savedBounds_.top) - client.bottom;
    fullScreen_ = true;
    pnlMenu.Hide();
    pnlToolbar.Hide();
    SetBounds(-dx, -dy, GetSystemMetrics(SM_CXSCREEN) + extraW, GetSystemMetrics(SM_CYSCREEN) + extraH);
  } else if (!on && fullScreen_) {
    fullScreen_ = false;
    SetBounds(savedBounds_.left, savedBounds_.top, savedBounds_.right - savedBounds_.left,
              savedBounds_.bottom - savedBounds_.top);
    pnlMenu.Show();
    pnlToolbar.Show();
  }
}
