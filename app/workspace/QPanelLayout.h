// Where the eight border pieces of a framed panel and its inner child panel go, from the panel's size
// and the natural sizes of the pieces' pictures; arithmetic only, so it is tested without windows.
#pragma once

#include "kit/forms/Types.h"

#include <array>

// The pieces in the order of their pictures: four corners and four edges.
enum QPanelPiece { qpTopLeft, qpTop, qpTopRight, qpLeft, qpRight, qpBottomLeft, qpBottom, qpBottomRight };

struct PieceSize {
  int width = 0, height = 0;  // 0 x 0: no picture
};

struct QPanelArrangement {
  std::array<kit::forms::Bounds, 8> pieces;
  std::array<bool, 8> visible{};
  kit::forms::Bounds child;
};

// A piece shows only with the border visible and a picture of its own; an invisible piece counts as
// 0 x 0. Corners keep their natural size; edges stretch between the corners. The child panel fills
// what the edges leave, less the internal border on each side. No width or height is below 0.
QPanelArrangement ArrangeQPanel(int width, int height, const std::array<PieceSize, 8>& natural, bool borderVisible,
                                int internalBorder);
