// Reduction to at most 256 colours.
#include "kit/image/ColourReduction.h"
#include "kit/image/ImageError.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace kit::image;

// Each pixel is packed as 0xRRGGBB into a set, so the set's size is the number of distinct
// colours.
std::set<std::uint32_t> ColoursOf(const Bitmap& b) {
  std::set<std::uint32_t> colours;
  for (int y = 0; y < b.Height(); ++y)
    for (int x = 0; x < b.Width(); ++x) {
      const Bgr p = b.Pixel(x, y);
      colours.insert((p.r << 16) | (p.g << 8) | p.b);
    }
  return colours;
}

Bitmap Rainbow() {  // 64 x 64 pixels of 4096 colours
  Bitmap b(64, 64);
  // Red and green step by 4 along x and y, so every pixel has its own colour, and blue adds a
  // diagonal gradient.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      b.SetPixel(x, y, {static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                        static_cast<std::uint8_t>((x + y) * 2)});
  return b;
}

TEST(ColourReduction, FewColoursAreKeptExactly) {
  // Each column has its own colour, so the widths 1, 2, 200 and 256 give exactly that many
  // colours.
  for (int colours : {1, 2, 200, 256}) {
    Bitmap b(colours, 3);
    for (int x = 0; x < colours; ++x)
      for (int y = 0; y < 3; ++y) b.SetPixel(x, y, {static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(255 - x), 7});
    const IndexedImage q = QuantizeColours(b);
    EXPECT_EQ(q.palette.size(), static_cast<size_t>(colours));
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < colours; ++x) ASSERT_EQ(q.palette[q.indices[static_cast<size_t>(y) * colours + x]], b.Pixel(x, y));
    Bitmap reduced = b;
    ReduceTo256Colours(reduced);
    // A bitmap that already has 256 colours or fewer must come out of in-place reduction
    // unchanged.
    EXPECT_EQ(reduced, b);
  }
}

TEST(ColourReduction, ManyColoursBecomeAtMost256CloseOnes) {
  const Bitmap rainbow = Rainbow();
  for (int limit : {256, 16}) {
    const IndexedImage q = QuantizeColours(rainbow, limit);
    EXPECT_LE(q.palette.size(), static_cast<size_t>(limit));
    ASSERT_EQ(q.indices.size(), 64u * 64u);
    long total = 0;
    int worst = 0;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        const Bgr p = rainbow.Pixel(x, y), c = q.palette[q.indices[static_cast<size_t>(y) * 64 + x]];
        // The error of a pixel is its largest channel difference. With 256 colours none may exceed
        // 24 and the mean may be at most 8; with 16 colours only the worst is bounded, at 80.
        const int d = std::max({std::abs(p.r - c.r), std::abs(p.g - c.g), std::abs(p.b - c.b)});
        total += d;
        worst = std::max(worst, d);
      }
    if (limit == 256) {
      EXPECT_LE(worst, 24);
      EXPECT_LE(total / (64 * 64), 8);
    } else {
      EXPECT_LE(worst, 80);
    }
  }
  Bitmap reduced = rainbow;
  ReduceTo256Colours(reduced);
  EXPECT_LE(ColoursOf(reduced).size(), 256u);
  EXPECT_GT(ColoursOf(reduced).size(), 128u);  // the palette is used, not collapsed
  EXPECT_LE(fixtures::MaxDifference(reduced, rainbow), 24);
}

TEST(ColourReduction, PaletteSizeOutsideTwoTo256IsAnError) {
  const Bitmap b = fixtures::Pattern(4, 4);
  EXPECT_THROW(QuantizeColours(b, 1), ImageError);
  // The limits 1 and 257 lie just outside the allowed range of 2 to 256.
  EXPECT_THROW(QuantizeColours(b, 257), ImageError);
}

}  // namespace
