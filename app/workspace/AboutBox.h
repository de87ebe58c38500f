// TdlgAboutBox: the program's picture, name, version, description, copyright and the maker's web link.
#pragma once

#include "app/workspace/GraphicButton.h"
#include "app/workspace/LinkLabel.h"
#include "kit/forms/Form.h"
#include "kit/forms/Image.h"
#include "kit/forms/Label.h"

// The maker's web site: the about box's link and the help menu's item open its page "/krindex.html".
inline constexpr char kMakerWebSite[] = "http://www.quorin.example";
inline constexpr char kProgramVersion[] = "v3.0.1.459";

class TdlgAboutBox : public kit::forms::Form {
 public:
  explicit TdlgAboutBox(kit::forms::Component* owner);
  void FormShow();

  kit::forms::Image Image1{this};
  kit::forms::Label Label1{this};
  kit::forms::Label Label2{this};
  kit::forms::Label Label3{this};
  kit::forms::Label Label4{this};
  TLinkLabel lblquorin{this};  // opens the maker's page, maximised, when clicked
  TGraphicButton btnOK{this};
};

// The one about box while it is the program's main form (start mode 5).
extern TdlgAboutBox* dlgAboutBox;
