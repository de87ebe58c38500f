// Placement of the framed panel's border pieces and child panel, without windows.
#include "app/workspace/QPanelLayout.h"

#include <gtest/gtest.h>

#include <ostream>

using kit::forms::Bounds;

namespace {

// A zero-size piece stands for an absent one, which the arrangement marks as not visible.
constexpr PieceSize kNone{};

struct LayoutCase {
  const char* what;
  int width, height;
  std::array<PieceSize, 8> natural;  // top-left, top, top-right, left, right, bottom-left, bottom, bottom-right
  bool borderVisible;
  int internalBorder;
  std::array<bool, 8> visible;
  std::array<Bounds, 8> pieces;  // only the visible ones are compared
  Bounds child;
};

// gtest calls this to name a failing parameter by its description.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.what; }

class Layout : public ::testing::TestWithParam<LayoutCase> {};

// Visibility is compared for all eight pieces, bounds only for the visible ones, and the child
// always.
TEST_P(Layout, PlacesPiecesAndChild) {
  const LayoutCase& c = GetParam();
  const QPanelArrangement a = ArrangeQPanel(c.width, c.height, c.natural, c.borderVisible, c.internalBorder);
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(a.visible[i], c.visible[i]) << c.what << ": piece " << i;
    if (c.visible[i]) {
      EXPECT_EQ(a.pieces[i], c.pieces[i]) << c.what << ": piece " << i;
    }
  }
  EXPECT_EQ(a.child, c.child) << c.what;
}

// Every piece has a different size, so a piece placed by the wrong neighbour's size shows at once.
const std::array<PieceSize, 8> kFull = {{{12, 10}, {1, 6}, {14, 11}, {5, 1}, {7, 1}, {13, 9}, {1, 8}, {15, 12}}};

// In "every piece", the top edge runs from 12 to 300-14=286, width 274. The left edge runs from 10
// to 200-9=191, height 181, and the right edge sits at 300-7=293. The child is {5, 6, 300-5-7,
// 200-6-8} = {5, 6, 288, 186}, and an internal border of 4 shrinks it on each side to {9, 10, 280,
// 178}. In the 20 by 15 case the edge sizes floor at 0, the right pieces start at 20-14=6 and
// 20-15=5, and the child is 8 by 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, Layout,
    ::testing::Values(
        LayoutCase{"every piece",
                   300, 200, kFull, true, 0,
                   {true, true, true, true, true, true, true, true},
                   {Bounds{0, 0, 12, 10}, {12, 0, 274, 6}, {286, 0, 14, 11}, {0, 10, 5, 181}, {293, 10, 7, 181},
                    {0, 191, 13, 9}, {12, 192, 274, 8}, {285, 188, 15, 12}},
                   {5, 6, 288, 186}},
        LayoutCase{"internal border",
                   300, 200, kFull, true, 4,
                   {true, true, true, true, true, true, true, true},
                   {Bounds{0, 0, 12, 10}, {12, 0, 274, 6}, {286, 0, 14, 11}, {0, 10, 5, 181}, {293, 10, 7, 181},
                    {0, 191, 13, 9}, {12, 192, 274, 8}, {285, 188, 15, 12}},
                   {9, 10, 280, 178}},
        LayoutCase{"border off: every piece counts as nothing",
                   300, 200, kFull, false, 0, {}, {}, {0, 0, 300, 200}},
        LayoutCase{"only a top-left corner and a top edge: the edge starts after the corner",
                   300, 200, {{{20, 15}, {1, 6}, kNone, kNone, kNone, kNone, kNone, kNone}}, true, 0,
                   {true, true, false, false, false, false, false, false},
                   {Bounds{0, 0, 20, 15}, {20, 0, 280, 6}},
                   {0, 6, 300, 194}},
        LayoutCase{"a panel smaller than its corners gets no negative sizes",
                   20, 15, kFull, true, 0,
                   {true, true, true, true, true, true, true, true},
                   {Bounds{0, 0, 12, 10}, {12, 0, 0, 6}, {6, 0, 14, 11}, {0, 10, 5, 0}, {13, 10, 7, 0},
                    {0, 6, 13, 9}, {12, 7, 0, 8}, {5, 3, 15, 12}},
                   {5, 6, 8, 1}}));

}  // namespace
