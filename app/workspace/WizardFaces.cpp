// The faces of the picture buttons.
#include "app/workspace/WizardFaces.h"

#include "app/workspace/MainForm.h"
#include "app/workspace/ResourcePictures.h"
#include "kit/forms/Application.h"

namespace kestrune {

// An empty bitmap is skipped and leaves its list as it was.
void LoadWizardFaces(kit::forms::ImageList& faces, kit::forms::ImageList& focusedFaces) {
  const kit::forms::Bitmap plain = ProgramBitmap("WIZBUTTONS"), focused = ProgramBitmap("WIZBUTTONS_FOCUS");
  if (!plain.Empty()) faces.Add(plain);
  if (!focused.Empty()) focusedFaces.Add(focused);
}

// Every button gets 80 by 26 at its own position, matching the size of the lists' images.
void UseWizardFace(TGraphicButton& button, WizardFace face) {
  button.SetBounds(button.Left(), button.Top(), 80, 26);
  kit::forms::ImageList* faces = nullptr;
  kit::forms::ImageList* focusedFaces = nullptr;
  if (frmMain) {
    faces = &frmMain->ilstWizardButtons;
    focusedFaces = &frmMain->ilstWizardButtons_Focus;
  } else {
    // Static references, so the two lists are created on the first call without a main window and
    // shared by every later call.
    static kit::forms::ImageList& own = kit::forms::App().Create<kit::forms::ImageList>(80, 26);
    static kit::forms::ImageList& ownFocused = kit::forms::App().Create<kit::forms::ImageList>(80, 26);
    // Loads only while the plain list is empty, so a failed load is tried again on the next call.
    if (own.Count() == 0) LoadWizardFaces(own, ownFocused);
    faces = &own;
    focusedFaces = &ownFocused;
  }
  button.SetNonFocusImageList(faces);
  button.SetFocusedImageList(focusedFaces);
  button.SetImageIndex(face);
}

}  // namespace kestrune
