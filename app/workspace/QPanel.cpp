// The framed panel of the main window.
#include "app/workspace/QPanel.h"

#include "app/workspace/QPanelLayout.h"

using namespace kit::forms;

TQPanel::TQPanel(Component* owner, Control* parent) : Panel(owner, parent) {
  SetBevelOuter(bvNone);
  SetCaption("");
  for (Image*& piece : pieces_) {
    piece = &Create<Image>(this);
    piece->SetStretch(true);
    piece->Hide();
  }
}

void TQPanel::SetBitmap(int index, const Bitmap& b) {
  bitmaps_[static_cast<size_t>(index)] = b.Clone();
  Rearrange(true);
}

void TQPanel::SetBorderVisible(bool visible) {
  if (borderVisible_ == visible) return;
  borderVisible_ = visible;
  Rearrange(true);
}

// The child panel and the gap are placed at once too: a form built in code sets them after the panel
// already has its size, and would otherwise wait for the next resize.
void TQPanel::SetChildPanel(Panel* child) {
  childPanel_ = child;
  Rearrange(false);
}

void TQPanel::SetInternalBorder(int pixels) {
  internalBorder_ = pixels;
  Rearrange(false);
}

void TQPanel::Rearrange(bool reload) {
  const bool cornersEmpty = pieces_[qpTopLeft]->Picture().Width() <= 0 &&
                            pieces_[qpTopRight]->Picture().Width() <= 0 &&
                            pieces_[qpBottomLeft]->Picture().Width() <= 0;
  if (reload || cornersEmpty)
    for (size_t i = 0; i < pieces_.size(); ++i) pieces_[i]->SetPicture(bitmaps_[i].Clone());
  std::array<PieceSize, 8> natural;
  for (size_t i = 0; i < pieces_.size(); ++i)
    natural[i] = {pieces_[i]->Picture().Width(), pieces_[i]->Picture().Height()};
  const QPanelArrangement a = ArrangeQPanel(ClientWidth(), ClientHeight(), natural, borderVisible_, internalBorder_);
  for (size_t i = 0; i < pieces_.size(); ++i) {
    pieces_[i]->SetBounds(a.pieces[i]);
    pieces_[i]->SetVisible(a.visible[i]);
  }
  if (childPanel_) {
    if (GetColor() != childPanel_->GetColor()) SetColor(childPanel_->GetColor());
    childPanel_->SetCaption("");
    childPanel_->SetBevelOuter(bvNone);
    childPanel_->SetBevelInner(bvNone);
    childPanel_->SetBounds(a.child);
  }
}

void TQPanel::Resize() {
  Rearrange(false);
  if (OnQResize) OnQResize();
}
