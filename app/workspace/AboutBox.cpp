// The about box.
#include "app/workspace/AboutBox.h"

#include "app/Identity.h"
#include "app/Settings.h"
#include "app/resources/ResourceIds.h"
#include "app/workspace/ResourcePictures.h"
#include "app/workspace/StringProperties.h"
#include "app/workspace/WizardFaces.h"

using namespace kit::forms;

// Starts null.
TdlgAboutBox* dlgAboutBox = nullptr;

TdlgAboutBox::TdlgAboutBox(Component* owner) : Form(owner) {
  SetName("dlgAboutBox");
  SetBorderStyle(bsDialog);
  SetBorderIcons(biSystemMenu);
  // The "#…" captions and the hint are all in place before LoadStringProperties runs at the end of
  // the constructor.
  SetCaption("#1000");
  SetColor(clWhite);
  SetPosition(poScreenCenter);
  SetClientWidth(501);
  SetClientHeight(431);
  Image1.SetBounds(0, 0, 501, 359);
  Image1.SetAutoSize(true);
  kit::forms::Font bold = GetFont();
  bold.bold = true;
  bold.size = 10;
  Label1.SetFont(bold);
  Label1.SetBounds(14, 367, 80, 18);
  Label1.SetCaption("#1001");
  Label2.SetFont(bold);
  Label2.SetBounds(94, 367, 120, 18);
  Label2.SetCaption("#1002");
  kit::forms::Font small = GetFont();
  small.size = 7;
  Label3.SetFont(small);
  Label3.SetAutoSize(false);
  Label3.SetWordWrap(true);
  Label3.SetBounds(236, 364, 160, 62);
  Label3.SetCaption("#1003");
  Label4.SetFont(small);
  Label4.SetBounds(14, 388, 210, 14);
  Label4.SetCaption("#1006");
  lblquorin.SetBounds(14, 406, 160, 16);
  lblquorin.SetCaption("#1005");
  lblquorin.SetHint("#1004");
  lblquorin.SetShowHint(true);
  btnOK.SetBounds(408, 396, 80, 26);
  kestrune::UseWizardFace(btnOK, kestrune::wfOK);
  btnOK.SetModalResult(mrOk);
  btnOK.OnClick = [this] {
    // A form that was not shown modally does not close from its modal result, so it is closed
    // here.
    if (!Modal()) Close();  // the program's main form in its own start mode
  };
  SetActiveControl(&btnOK);
  OnShow = [this] { FormShow(); };
  kestrune::InitialCode();
  kestrune::LoadStringProperties(*this);
  // The hint names the site; the address is the maker's page (setting Link would make it the hint).
  const std::string hint = lblquorin.Hint();
  lblquorin.SetLink(std::string(kMakerWebSite) + "/krindex.html");
  // Puts back the hint read after LoadStringProperties, which SetLink would otherwise replace.
  lblquorin.SetHint(hint);
  kestrune::LoadJPEGFromRes(kestrune::res::kSplashPicture, Image1);
}

void TdlgAboutBox::FormShow() {
  // The picture loads only after the fixed sizes are set, so on each show the client width follows
  // the picture's width when there is one. Label2 then gets the version and its custom suffix,
  // replacing "#1002".
  if (!Image1.Picture().Empty()) SetClientWidth(Image1.Picture().Width());
  Label2.SetCaption(std::string(kProgramVersion) + kestrune::ProgramSettings().CustomVersion);
}
