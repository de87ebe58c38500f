// TfrmMain: the photo program's one main window and the hub of the program. Its creation, first-show
// set-up, idle pass and closing; commands, menus, keys and layout; the hand-over of a second start, the
// JPEG association and the uninstall clean-up; the small dialogs it shows.
#pragma once

#include "app/workspace/FileAssociation.h"
#include "app/workspace/GraphicButton.h"
#include "app/workspace/IdlePass.h"
#include "app/workspace/KeyTable.h"
#include "app/workspace/MainMenus.h"
#include "app/workspace/MenuRules.h"
#include "app/workspace/OneInstance.h"
#include "app/workspace/QPanel.h"
#include "app/workspace/SpeedButton.h"
#include "kit/forms/Buttons.h"
#include "kit/forms/Edits.h"
#include "kit/forms/Form.h"
#include "kit/forms/Gauge.h"
#include "kit/forms/Image.h"
#include "kit/forms/ImageList.h"
#include "kit/forms/Label.h"
#include "kit/forms/Lists.h"
#include "kit/forms/Menu.h"
#include "kit/forms/Panel.h"
#include "kit/forms/Splitter.h"
#include "kit/forms/Timer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TdlgProgress;
class TdlgCountDown;

class TfrmMain : public kit::forms::Form, private kestrune::IdleWork {
 public:
  explicit TfrmMain(kit::forms::Component* owner);
  ~TfrmMain() override;

  // What the set-up reads of the machine; tests give their own.
  struct SystemProbe {
    std::function<int()> screenBitsPerPixel;
    std::function<std::int64_t()> temporaryFolderFreeBytes;  // below 0 when it cannot be read
  };
  static SystemProbe& Probe();

  // Life cycle.
  void FormCreate();
  void FormShow();
  void Setup();
  void FormCloseQuery(bool& canClose);
  void FormClose(kit::forms::CloseAction& action);
  void FormDestroy();
  void doidle(bool& done);
  void ApplicationRestore();
  void mkExitClick();
  kestrune::IdleFlags& Flags() noexcept { return flags_; }
  // The set-up has not completed (set again by the uninstall path).
  static bool StartingUp();

  // Resource captions and pictures.
  void LoadStringProperties(kit::forms::Component& component);
  void LoadJPEGFromRes(const std::string& name, kit::forms::Image& picture);

  // Commands, keys and layout.
  void Keypreparation(bool saveOffer);
  void endKeypreparation();
  void FormKeyDown(WORD& key, kit::forms::ShiftState shift);
  void FormKeyUp(WORD& key, kit::forms::ShiftState shift);
  void ExecuteCommand(int command);
  void MenuImageClick();
  void mnuEditClick();
  void MenuViewClick();
  void popPhotoMenuPopup();
  kestrune::MenuContext CurrentMenuContext();
  void OptionsButtonClick();
  void About1Click();
  void Contents1Click();
  void DisplayHelp(HWND owner, const std::string& topic);
  void mkquorinwebsiteClick(int command);
  // The address a help menu web item opens.
  std::string WebAddressOf(int command) const;
  void showprogress(bool show, bool useDialog, const std::string& caption, const std::string& message, int total,
                    int position);
  void hideprogress();
  void storeposition();
  void readposition();
  void FormResize();
  void pnlToolbarResize();
  void pnlGetPhotosResize();
  void LeftQPanelQResize();
  void pnlServiceResize();
  void SetWindowFS(bool fullScreen);
  bool InFullScreen() const noexcept { return fullScreen_; }

  // The start argument "/usbstg:" and a drive letter: that drive becomes the pending camera source (when
  // the program takes camera photos). True when the argument asks for the camera hand-over at all.
  bool USBParameter(const std::string& argument);
  // Entry points of the photo view, the folder list and the slide show; until those are here they do
  // nothing.
  void directshow(const std::string& file);
  void pgcModesChange();
  void RunScreenSaverInWindow();

  // One running copy, association, uninstall.
  void OneInstance1InstanceStarted(const std::vector<std::string>& parameters);
  kestrune::AltViewer GetAltViewer(const std::string& extension);
  void SetAssociationInfo(bool reg, const std::string& previous);
  void Uninstall();

  // Small dialogs.
  void ShowCustomMessage(const std::string& text);
  int ShowCustomConfirmDialog(const std::string& text);

  // The secure store under the program's settings key.
  void SecureWrite(const std::string& valueName, const std::string& data);
  std::string SecureRead(const std::string& valueName);

  // State other parts read and set.
  std::string currentPhoto;     // the photo shown in the view
  bool loading = false;         // a photo is being loaded
  bool cancelLoading = false;   // stop the photo being loaded
  bool imageShown = true;       // the view's image-shown flag
  bool noImage = true;          // the view holds no image
  bool imageChanged = false;    // the current photo has unsaved changes
  bool slideShowRunning = false;
  int fullScreenIndex = 0;
  std::vector<std::string> recentFolders;

  // Owned components, in the order a form walk visits them.
  kit::forms::ImageList ilstWizardButtons{this, 80, 26};
  kit::forms::ImageList ilstWizardButtons_Focus{this, 80, 26};
  kit::forms::ImageList ilstButtons{this, 24, 24};
  kit::forms::ImageList ilstButtonsDisabled{this, 24, 24};
  kit::forms::PopupMenu Popfilemenu{this, kestrune::FileMenuTable()};
  kit::forms::PopupMenu Popeditmenu{this, kestrune::EditMenuTable()};
  kit::forms::PopupMenu Popviewmenu{this, kestrune::ViewMenuTable()};
  kit::forms::PopupMenu popPhotoMenu{this, kestrune::PhotoMenuTable()};
  kit::forms::PopupMenu Pophelpmenu{this, kestrune::HelpMenuTable()};
  kit::forms::PopupMenu popCropRatio{this, kestrune::CropRatioMenuTable()};
  kestrune::TOneInstance OneInstance1;
  kit::forms::Timer slideshowtimer{this};
  TdlgCountDown* dlgRetry = nullptr;

  TQPanel QpnlApplication{this};
  kit::forms::Panel pnlApplication{this, &QpnlApplication};
  kit::forms::Panel pnlMenu{this, &pnlApplication};
  kit::forms::Label lblFileMenu{this, &pnlMenu};
  kit::forms::Label lblEditMenu{this, &pnlMenu};
  kit::forms::Label lblViewMenu{this, &pnlMenu};
  kit::forms::Label lblphotomenu{this, &pnlMenu};
  kit::forms::Label lblHelpMenu{this, &pnlMenu};
  kit::forms::Label lblDebugMode{this, &pnlMenu};
  kit::forms::Panel pnlToolbar{this, &pnlApplication};
  TSpeedButton btnrotate270{this, &pnlToolbar};
  TSpeedButton btnrotate90{this, &pnlToolbar};
  TSpeedButton btncrop{this, &pnlToolbar};
  TSpeedButton btnredeye{this, &pnlToolbar};
  TSpeedButton btnquickfix{this, &pnlToolbar};
  TSpeedButton Deletebtn{this, &pnlToolbar};
  TSpeedButton fullscreenbtn{this, &pnlToolbar};
  TSpeedButton btnslideshow{this, &pnlToolbar};
  kit::forms::Panel pnlZoom{this, &pnlToolbar};
  TSpeedButton btnZoomIn{this, &pnlZoom};
  TSpeedButton btnZoomOut{this, &pnlZoom};
  kit::forms::Label lblZoomValue{this, &pnlZoom};
  kit::forms::Panel pnlApplyToolbar{this, &pnlToolbar};
  kit::forms::Panel pnlStatus{this, &pnlApplication};
  kit::forms::Label lblTotalCount{this, &pnlStatus};
  kit::forms::Label lblSelCount{this, &pnlStatus};
  kit::forms::Label lblFilename{this, &pnlStatus};
  kit::forms::Label lbldimensions{this, &pnlStatus};
  kit::forms::Gauge pbrLoad{this, &pnlStatus};
  kit::forms::Button btnTestWrite{this, &pnlStatus};
  kit::forms::Button btnTestRead{this, &pnlStatus};
  kit::forms::Button btnTestClearAll{this, &pnlStatus};
  kit::forms::Button btnClearLog{this, &pnlStatus};
  TQPanel LeftQPanel{this, &pnlApplication};
  kit::forms::Panel pnlLeft{this, &LeftQPanel};
  kit::forms::Panel pnlGetPhotos{this, &pnlLeft};
  kit::forms::Label lbldirectory{this, &pnlGetPhotos};
  kit::forms::Button BtnOpenFolder{this, &pnlGetPhotos};
  kit::forms::Panel pnlService{this, &pnlLeft};
  TSpeedButton btnUpload{this, &pnlService};
  TSpeedButton btnShare{this, &pnlService};
  TSpeedButton btnOrder{this, &pnlService};
  kit::forms::Panel pnlGrid{this, &pnlLeft};
  kit::forms::Edit edtdirectory{this, &pnlLeft};
  kit::forms::ListBox lbxsource{this, &pnlLeft};
  kit::forms::ListBox lbxUploadOriginal{this, &pnlLeft};
  kit::forms::ListBox lbxUploadCopy{this, &pnlLeft};
  kit::forms::Splitter Splitter3{this, &pnlApplication};
  TQPanel RightQPanel{this, &pnlApplication};
  kit::forms::Panel pnlView{this, &RightQPanel};

 protected:
  LRESULT WndProc(UINT msg, WPARAM wp, LPARAM lp) override;

 private:
  void BuildLooks();
  void WireEvents();
  void PopupLabelMenu(kit::forms::Label& label, kit::forms::PopupMenu& menu);
  void RunKeyCommand(kestrune::KeyCommand command, const kestrune::PhotoMove& move);
  void HandleMinMaxInfo(MINMAXINFO& info);
  // Commands whose work belongs to the parts that are not here yet: they do nothing.
  void PendingCommand(int command);

  // kestrune::IdleWork
  bool NoCommandRunning() override;
  bool Loading() override;
  bool PhotoCurrent() override;
  bool GridHasPhotos() override;
  bool CropOrRedEyeDown() override;
  bool ImageShown() override;
  bool SlideShowRunning() override;
  bool ScreenSaverInWindow() override;
  bool FolderOpen() override;
  bool ThumbScanExists() override;
  bool AnyWizardExists() override;
  bool TakeGridRepaintRequest() override;
  void EndApplication() override;
  void RepaintGrid() override;
  void LaunchCamera(const std::string& source) override;
  void RefreshAddressList(int which, int index) override;
  void ShowSelectedPhoto() override;
  void RedrawMask() override;
  void OpenFolder() override;
  void SelectionChange() override;
  void SwitchFullScreen() override;
  void DeletePhotos() override;
  void UpdateGrid() override;
  void CloseWindow() override;
  void ShowOrderConfirmation(std::int64_t orderId) override;
  void EndTransaction(const std::array<bool, 3>& wizardsToFree) override;
  void ScreenSaverIdle(bool& done) override;
  void EditAddress(const std::string& text) override;
  void PreCacheMainGrid() override;
  void PreCacheThumbScan() override;
  void ShowUploadComplete() override;
  void ShowShareComplete() override;

  // Program-wide state of the main window, as at process start: the first show has not run the set-up,
  // the set-up has not completed (closing then writes nothing), the creation body has run.
  static inline bool firstShow_ = true;
  static inline bool startingUp_ = true;
  static inline bool created_ = false;

  kestrune::IdleFlags flags_;
  std::vector<std::string> deleteLater_;
  int referenceWidth_ = 0;
  kit::forms::WindowState lastState_ = kit::forms::wsNormal;
  bool fullScreen_ = false;
  bool closed_ = false;
  RECT savedBounds_{};
  int savedPosition_ = 0;
  TdlgProgress* dlgProgress_ = nullptr;
  std::string launchText_;
};

// The one main window; empty until the photo program creates it.
extern TfrmMain* frmMain;
