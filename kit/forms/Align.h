// Placement arithmetic without windows: aligned children in a client area, and how far a splitter may
// move the control it resizes.
#pragma once

#include "kit/forms/Types.h"

#include <vector>

namespace kit::forms {

// One child of a container: its alignment, its current bounds and its size limits (0 = none).
struct AlignItem {
  Align align = alNone;
  Bounds bounds;
  int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
};

// Places the aligned items (in creation order) inside client: top items first, then bottom, left,
// right and client ones, each kind in the order of its current position (top to bottom for top items,
// bottom to top for bottom items, and likewise left and right), so that a control keeps its place beside
// a splitter. Items with alNone keep their bounds. A size limit wins over the stretch.
void ArrangeAligned(const Bounds& client, std::vector<AlignItem>& items);

// The new size of the control a splitter resizes: oldSize + delta, at least minSize, and small enough
// that the space left for client-aligned controls stays at least minSize. parentExtent is the parent's
// client width (height for top and bottom splitters); sideExtents the sum of the widths (heights) of all
// visible controls aligned to the same axis, the splitter and the resized control included.
int SplitterNewSize(int oldSize, int delta, int minSize, int parentExtent, int sideExtents);

}  // namespace kit::forms
