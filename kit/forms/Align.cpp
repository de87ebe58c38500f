// Placement arithmetic for aligned children and splitters.
#include "kit/forms/Align.h"

#include <algorithm>

namespace kit::forms {
namespace {

// A hi of zero or less means no upper limit. lo is applied last, so a minimum above the maximum
// wins: Limit(300, 50, 200) = 200, and Limit(10, 50, 0) = 50.
int Limit(int value, int lo, int hi) {
  if (hi > 0) value = std::min(value, hi);
  return std::max(value, lo);
}

// The order in which items of one alignment take their place.
bool Before(Align a, const Bounds& x, const Bounds& y) {
  // Bottom and right items compare their far edges in reverse, so the item nearest the container's
  // edge is placed first.
  switch (a) {
    case alTop: return x.top < y.top;
    case alBottom: return x.bottom() > y.bottom();
    case alLeft: return x.left < y.left;
    case alRight: return x.right() > y.right();
    default: return false;
  }
}

}  // namespace

// left, top, right and bottom bound the space still free. Each top, bottom, left or right item
// cuts a strip off its side, while client items all receive what remains. stable_sort keeps
// creation order among items at equal positions.
void ArrangeAligned(const Bounds& client, std::vector<AlignItem>& items) {
  int left = client.left, top = client.top, right = client.right(), bottom = client.bottom();
  for (Align a : {alTop, alBottom, alLeft, alRight, alClient}) {
    std::vector<size_t> order;
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i].align == a) order.push_back(i);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t x, size_t y) { return Before(a, items[x].bounds, items[y].bounds); });
    for (size_t i : order) {
      AlignItem& it = items[i];
      Bounds& b = it.bounds;
      // Clamped at zero so that an overfull container gives empty spans rather than negative ones.
      const int spanW = std::max(0, right - left), spanH = std::max(0, bottom - top);
      switch (a) {
        case alTop:
          // The item keeps its own height within limits, and its width stretches over the free
          // span. Example: with client {0, 0, 400, 300}, a top item of height 40 becomes {0, 0,
          // 400, 40}, and the next one starts at 40.
          b = {left, top, Limit(spanW, it.minWidth, it.maxWidth), Limit(b.height, it.minHeight, it.maxHeight)};
          top += b.height;
          break;
        case alBottom:
          // The height is limited first because the top edge is computed from it.
          b.height = Limit(b.height, it.minHeight, it.maxHeight);
          b = {left, bottom - b.height, Limit(spanW, it.minWidth, it.maxWidth), b.height};
          bottom -= b.height;
          break;
        case alLeft:
          b = {left, top, Limit(b.width, it.minWidth, it.maxWidth), Limit(spanH, it.minHeight, it.maxHeight)};
          left += b.width;
          break;
        case alRight:
          b.width = Limit(b.width, it.minWidth, it.maxWidth);
          b = {right - b.width, top, b.width, Limit(spanH, it.minHeight, it.maxHeight)};
          right -= b.width;
          break;
        // Client items do not shrink the free area, so several client items overlap in the same
        // space.
        default:
          b = {left, top, Limit(spanW, it.minWidth, it.maxWidth), Limit(spanH, it.minHeight, it.maxHeight)};
          break;
      }
    }
  }
}

// maxSize is the old size plus whatever the parent leaves beyond the side extents and the minimum
// for client controls. Example: parent 500, sides 300, old 100, min 30 gives maxSize 270, so delta
// 200 yields 270 and delta -90 yields 30. If maxSize falls below minSize, minSize is returned.
int SplitterNewSize(int oldSize, int delta, int minSize, int parentExtent, int sideExtents) {
  const int maxSize = parentExtent - minSize - sideExtents + oldSize;
  const int wanted = oldSize + delta;
  if (wanted < minSize) return minSize;
  if (wanted > maxSize) return std::max(minSize, maxSize);
  return wanted;
}

}  // namespace kit::forms
