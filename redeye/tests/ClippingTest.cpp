// Rectangles that reach past the bitmap: only the part on the bitmap is read and written (the test
// bitmaps fault on any access outside their rows), in either storage order.
#include "redeye/tests/FacePhoto.h"
#include "redeye/tests/RedEyeApi.h"
#include "redeye/tests/TestDib.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

// 64 x 64 x 3 bytes is exactly three pages: the rows touch the inaccessible pages at both ends.
constexpr int kSide = 64;

// Nine discs of radius 6 sit on the corners, the edge midpoints and the centre. The bitmap edges
// cut them, so rectangles that reach past a side still meet red.
void PaintCornerEyes(TestDib& dib) {
  dib.Fill(0, 0, kSide, kSide, face::kSkin);
  for (const int cx : {0, kSide / 2, kSide - 1})
    for (const int cy : {0, kSide / 2, kSide - 1}) dib.Disc(cx, cy, 6, face::kEyeRed);
}

// Strength 2 is normalised to the strongest setting.
int Fix(TestDib& dib, RECT rc, int mode) { return RedEyeApi::Get().pPctFixRedEye2(dib.header(), rc, 2, mode); }

// Each rectangle is applied as given to one bitmap, and in its pre-clipped form to an identical
// bitmap. The two must then match byte for byte, which holds only if the correction clips exactly
// to the bitmap. The INT_MIN-to-INT_MAX case spans more than an int can hold, and the DIB layer
// clips it in 64 bits before taking any width.
TEST(Clipping, RectanglePastTheBitmapIsCutToIt) {
  const struct {
    const char* what;
    RECT rc, onBitmap;  // onBitmap empty: nothing to do
  } cases[] = {
      {"past the left", {-10, 10, 20, 30}, {0, 10, 20, 30}},
      {"past the top", {10, -10, 30, 20}, {10, 0, 30, 20}},
      {"past the right", {50, 10, 80, 30}, {50, 10, kSide, 30}},
      {"past the bottom", {10, 50, 30, 90}, {10, 50, 30, kSide}},
      {"past every side", {-5, -7, kSide + 9, kSide + 3}, {0, 0, kSide, kSide}},
      {"the most a RECT can hold", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {0, 0, kSide, kSide}},
      {"whole bitmap", {0, 0, kSide, kSide}, {0, 0, kSide, kSide}},
      {"one pixel, top left", {0, 0, 1, 1}, {0, 0, 1, 1}},
      {"one pixel, bottom right", {kSide - 1, kSide - 1, kSide, kSide}, {kSide - 1, kSide - 1, kSide, kSide}},
      {"wholly outside", {kSide, 0, kSide + 5, 5}, {}},
      {"above the top", {0, -20, 10, 0}, {}},
      {"right before left", {30, 10, 10, 30}, {}},
      {"empty", {12, 12, 12, 40}, {}},
  };
  for (const bool topDown : {false, true}) {
    for (const auto& c : cases) {
      for (int mode = 0; mode <= 2; ++mode) {
        SCOPED_TRACE(testing::Message() << c.what << ", mode " << mode << (topDown ? ", top-down" : ""));
        TestDib dib(kSide, kSide, topDown), expected(kSide, kSide, topDown);
        PaintCornerEyes(dib);
        PaintCornerEyes(expected);
        const auto before = dib.Bytes();
        ASSERT_EQ(Fix(dib, c.rc, mode), 0);
        // Empty onBitmap entries are all zero, so right > left picks out the cases with something
        // to fix. In every other case dib must stay equal to its untouched twin.
        if (c.onBitmap.right > c.onBitmap.left) {
          ASSERT_EQ(Fix(expected, c.onBitmap, mode), 0);
          // This check keeps the equality below from passing when both bitmaps were left
          // unchanged.
          EXPECT_NE(dib.Bytes(), before);
        }
        EXPECT_EQ(dib.Bytes(), expected.Bytes());
      }
    }
  }
}

// A 1 x 1 rectangle is its own ellipse and its own reddest pixel, and a grown box or region is
// clamped back to it, so all three modes give the same result. For {40, 61, 161}, the index is
// min(19, 20) = 19. Red becomes 40 + 0.2 * 121 = 64, and green becomes 40 + 0.3 * 21 = 46.
TEST(Clipping, OnePixelRectangleCorrectsThatPixel) {
  const struct {
    int x, y;
    Bgr before, after;
  } cases[] = {
      {0, 0, face::kEyeRed, {40, 40, 72}},
      {kSide - 1, kSide - 1, face::kEyeRed, {40, 40, 72}},
      {kSide / 2 + 6, kSide / 2, face::kEyeRed, {40, 40, 72}},
      {20, 20, {40, 61, 161}, {40, 46, 64}},
  };
  for (const auto& c : cases) {
    for (int mode = 0; mode <= 2; ++mode) {
      SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " mode " << mode);
      TestDib dib(kSide, kSide);
      PaintCornerEyes(dib);
      dib.Set(c.x, c.y, c.before);
      // The neighbour lies outside the rectangle, so it must keep the colour it was painted.
      const int nx = c.x == 0 ? 1 : c.x - 1;
      const Bgr neighbour = dib.Get(nx, c.y);
      ASSERT_EQ(Fix(dib, {c.x, c.y, c.x + 1, c.y + 1}, mode), 0);
      EXPECT_EQ(dib.Get(c.x, c.y), c.after);
      EXPECT_EQ(dib.Get(nx, c.y), neighbour);
    }
  }
}

}  // namespace
