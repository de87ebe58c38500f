// Placement arithmetic of aligned children and splitters, without windows.
#include "kit/forms/Align.h"

#include <gtest/gtest.h>

#include <vector>

using namespace kit::forms;

namespace {

struct ArrangeCase {
  const char* what;
  std::vector<AlignItem> items;
  std::vector<Bounds> expected;
};

void PrintTo(const ArrangeCase& c, std::ostream* os) { *os << c.what; }

class Arrange : public ::testing::TestWithParam<ArrangeCase> {};

TEST_P(Arrange, PlacesEachItem) {
  const ArrangeCase& c = GetParam();
  std::vector<AlignItem> items = c.items;
  ArrangeAligned({0, 0, 400, 300}, items);
  ASSERT_EQ(items.size(), c.expected.size());
  for (size_t i = 0; i < items.size(); ++i) {
    const Bounds& b = items[i].bounds;
    const Bounds& e = c.expected[i];
    EXPECT_EQ(b, e) << c.what << ": item " << i << " at " << b.left << "," << b.top << " " << b.width << "x"
                    << b.height;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Arrange,
    ::testing::Values(
        // The main window's shape: tool bar on top, status bar at the bottom, a browsing panel on the
        // left with a splitter after it, and the photo area taking the rest.
        ArrangeCase{"window frame",
                    {{alTop, {0, 0, 10, 30}},
                     {alBottom, {0, 0, 10, 20}},
                     {alLeft, {0, 0, 120, 10}},
                     {alLeft, {120, 0, 3, 10}},
                     {alClient, {0, 0, 1, 1}}},
                    {{0, 0, 400, 30}, {0, 280, 400, 20}, {0, 30, 120, 250}, {120, 30, 3, 250}, {123, 30, 277, 250}}},
        // Later creation does not reorder: a splitter placed right of its panel stays right of it.
        ArrangeCase{"order by position, not creation",
                    {{alLeft, {120, 0, 3, 10}}, {alLeft, {0, 0, 120, 10}}, {alRight, {300, 0, 50, 10}},
                     {alRight, {350, 0, 40, 10}}},
                    {{120, 0, 3, 300}, {0, 0, 120, 300}, {310, 0, 50, 300}, {360, 0, 40, 300}}},
        ArrangeCase{"bottom items stack upwards, the lowest first",
                    {{alBottom, {0, 250, 10, 20}}, {alBottom, {0, 280, 10, 20}}},
                    {{0, 260, 400, 20}, {0, 280, 400, 20}}},
        ArrangeCase{"unaligned items keep their bounds; equal positions keep creation order",
                    {{alNone, {5, 6, 7, 8}}, {alTop, {0, 0, 10, 10}}, {alTop, {0, 0, 10, 15}}},
                    {{5, 6, 7, 8}, {0, 0, 400, 10}, {0, 10, 400, 15}}},
        ArrangeCase{"size limits beat the stretch",
                    {{alLeft, {0, 0, 50, 10}, 100, 0, 0, 200}, {alClient, {0, 0, 1, 1}, 0, 0, 150, 0}},
                    {{0, 0, 100, 200}, {100, 0, 150, 300}}},
        ArrangeCase{"no room left gives empty client items, never negative",
                    {{alLeft, {0, 0, 300, 10}}, {alRight, {0, 0, 200, 10}}, {alClient, {0, 0, 1, 1}}},
                    {{0, 0, 300, 300}, {200, 0, 200, 300}, {300, 0, 0, 300}}}));

struct SplitCase {
  int oldSize, delta, minSize, parentExtent, sideExtents, expected;
};

void PrintTo(const SplitCase& c, std::ostream* os) {
  *os << "size " << c.oldSize << " moved " << c.delta << " in " << c.parentExtent << " with " << c.sideExtents
      << " on the side";
}

class Split : public ::testing::TestWithParam<SplitCase> {};

TEST_P(Split, ClampsTheNewSize) {
  const SplitCase& c = GetParam();
  EXPECT_EQ(SplitterNewSize(c.oldSize, c.delta, c.minSize, c.parentExtent, c.sideExtents), c.expected);
}

// A 600-pixel parent with a 200-pixel panel, a 3-pixel splitter and nothing else on the side: the
// panel can grow until only MinSize (30) is left for the client area, and not shrink below 30.
INSTANTIATE_TEST_SUITE_P(Cases, Split,
                         ::testing::Values(SplitCase{200, 50, 30, 600, 203, 250},
                                           SplitCase{200, -500, 30, 600, 203, 30},
                                           SplitCase{200, 1000, 30, 600, 203, 567},
                                           // A 200-pixel control on the right side leaves less room.
                                           SplitCase{200, 1000, 30, 600, 403, 367},
                                           // More on the side than fits: the minimum wins.
                                           SplitCase{200, 100, 30, 300, 500, 30}));

}  // namespace
