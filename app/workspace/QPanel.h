// TQPanel: a panel framed by eight border pictures (corners at their natural size, edges stretched
// between them) with an inner child panel placed inside the border; the main window's frame, its left
// and right areas and the slide-show tool bar are made of it.
#pragma once

#include "kit/forms/Image.h"
#include "kit/forms/Panel.h"

#include <array>
#include <functional>

class TQPanel : public kit::forms::Panel {
 public:
  explicit TQPanel(kit::forms::Component* owner, kit::forms::Control* parent = nullptr);

  // The edge pictures are stretched along their edge; the corner pictures keep their size. Each setter
  // copies the picture and lays the border out afresh.
  const kit::forms::Bitmap& L_Bitmap() const { return bitmaps_[3]; }
  const kit::forms::Bitmap& T_Bitmap() const { return bitmaps_[1]; }
  const kit::forms::Bitmap& R_Bitmap() const { return bitmaps_[4]; }
  const kit::forms::Bitmap& B_Bitmap() const { return bitmaps_[6]; }
  const kit::forms::Bitmap& TL_Bitmap() const { return bitmaps_[0]; }
  const kit::forms::Bitmap& TR_Bitmap() const { return bitmaps_[2]; }
  const kit::forms::Bitmap& BL_Bitmap() const { return bitmaps_[5]; }
  const kit::forms::Bitmap& BR_Bitmap() const { return bitmaps_[7]; }
  void SetL_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(3, b); }
  void SetT_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(1, b); }
  void SetR_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(4, b); }
  void SetB_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(6, b); }
  void SetTL_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(0, b); }
  void SetTR_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(2, b); }
  void SetBL_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(5, b); }
  void SetBR_Bitmap(const kit::forms::Bitmap& b) { SetBitmap(7, b); }

  bool BorderVisible() const noexcept { return borderVisible_; }
  void SetBorderVisible(bool visible);
  // The panel inside the border (a child of this panel): the frame takes its colour; it loses its
  // caption and bevel.
  kit::forms::Panel* ChildPanel() const noexcept { return childPanel_; }
  void SetChildPanel(kit::forms::Panel* child);
  // Extra gap between the border and the child panel.
  int InternalBorder() const noexcept { return internalBorder_; }
  void SetInternalBorder(int pixels);

  // Lays the border and the child panel out; Reload first copies the pictures into the border pieces.
  void Rearrange(bool reload);

  // The panel has re-arranged itself after its size changed.
  std::function<void()> OnQResize;

  // The picture control of one border piece (in the order of QPanelPiece).
  const kit::forms::Image& Piece(int index) const { return *pieces_[static_cast<size_t>(index)]; }

 protected:
  // The panel's own resize handling: re-arrange, then OnQResize (forms do not see OnResize).
  void Resize() override;

 private:
  void SetBitmap(int index, const kit::forms::Bitmap& b);

  std::array<kit::forms::Bitmap, 8> bitmaps_;
  std::array<kit::forms::Image*, 8> pieces_{};
  kit::forms::Panel* childPanel_ = nullptr;
  bool borderVisible_ = true;
  int internalBorder_ = 0;
};
