// Placement of a framed panel's border pieces and child panel.
#include "app/workspace/QPanelLayout.h"

#include <algorithm>

using kit::forms::Bounds;

// Corners sit at their natural size in their own corners. The top and bottom edges keep their own
// height and span the width between the two top corners. The left and right edges keep their own
// width and span between the top-left and bottom-left heights. Example: a 200 x 100 panel, all
// pieces 10 x 10 and visible, internal border 2: top edge (10, 0, 180, 10), left edge (0, 10, 10,
// 80), child (12, 12, 176, 76).
QPanelArrangement ArrangeQPanel(int width, int height, const std::array<PieceSize, 8>& natural, bool borderVisible,
                                int internalBorder) {
  QPanelArrangement a;
  std::array<PieceSize, 8> n{};
  for (int i = 0; i < 8; ++i) {
    // A picture with zero width or zero height counts as missing. A hidden piece leaves n at 0 x
    // 0, so it shifts none of the positions below.
    a.visible[i] = borderVisible && natural[i].width > 0 && natural[i].height > 0;
    if (a.visible[i]) n[i] = natural[i];
  }
  const int W = width, H = height;
  const PieceSize tl = n[qpTopLeft], tr = n[qpTopRight], bl = n[qpBottomLeft], br = n[qpBottomRight];
  const PieceSize t = n[qpTop], l = n[qpLeft], r = n[qpRight], b = n[qpBottom];
  // Only width and height are clamped. x and y can still go negative when the panel is smaller
  // than its corners.
  auto box = [](int x, int y, int w, int h) { return Bounds{x, y, std::max(0, w), std::max(0, h)}; };
  a.pieces[qpTopLeft] = box(0, 0, tl.width, tl.height);
  a.pieces[qpTopRight] = box(W - tr.width, 0, tr.width, tr.height);
  a.pieces[qpBottomLeft] = box(0, H - bl.height, bl.width, bl.height);
  a.pieces[qpBottomRight] = box(W - br.width, H - br.height, br.width, br.height);
  a.pieces[qpTop] = box(tl.width, 0, W - tl.width - tr.width, t.height);
  a.pieces[qpLeft] = box(0, tl.height, l.width, H - tl.height - bl.height);
  a.pieces[qpBottom] = box(tl.width, H - b.height, W - tl.width - tr.width, b.height);
  a.pieces[qpRight] = box(W - r.width, tl.height, r.width, H - tl.height - bl.height);
  a.child = box(l.width + internalBorder, t.height + internalBorder, W - l.width - r.width - 2 * internalBorder,
                H - t.height - b.height - 2 * internalBorder);
  return a;
}
