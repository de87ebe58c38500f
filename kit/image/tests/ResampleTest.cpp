// The plain resize and the Lanczos-3 filter.
#include "kit/image/ImageError.h"
#include "kit/image/Resample.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace kit::image;

TEST(Resample, FlatColourStaysExactlyFlat) {
  const Bitmap flat(37, 23, {10, 128, 250});
  for (ResampleFilter filter : {ResampleFilter::None, ResampleFilter::Lanczos3})
    for (auto [w, h] : {std::pair{9, 6}, std::pair{10, 7}, std::pair{90, 75}, std::pair{1, 1}, std::pair{37, 5}}) {
      const Bitmap out = Resample(flat, w, h, filter);
      ASSERT_EQ(out.Width(), w);
      ASSERT_EQ(out.Height(), h);
      EXPECT_EQ(out, Bitmap(w, h, {10, 128, 250})) << w << " x " << h;
    }
}

TEST(Resample, SameSizeIsACopy) {
  const Bitmap picture = fixtures::Pattern(7, 5);
  EXPECT_EQ(Resample(picture, 7, 5, ResampleFilter::Lanczos3), picture);
  EXPECT_EQ(Resample(picture, 7, 5, ResampleFilter::None), picture);
}

TEST(Resample, NearestTakesThePixelUnderEachCentre) {
  Bitmap row(4, 1);
  for (int x = 0; x < 4; ++x) row.SetPixel(x, 0, {static_cast<std::uint8_t>(x * 10), 0, 0});
  struct Case {
    int width;
    std::vector<int> picked;
  };
  const Case cases[] = {{2, {1, 3}}, {1, {2}}, {8, {0, 0, 1, 1, 2, 2, 3, 3}}, {3, {0, 2, 3}}};
  for (const Case& c : cases) {
    const Bitmap out = Resample(row, c.width, 1, ResampleFilter::None);
    for (int x = 0; x < c.width; ++x) EXPECT_EQ(out.Pixel(x, 0).b, c.picked[x] * 10) << c.width << " at " << x;
  }
}

TEST(Resample, ShrinkingAveragesFineDetailInsteadOfAliasing) {
  Bitmap stripes(64, 64);  // one-pixel black and white columns
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) stripes.SetPixel(x, y, x % 2 ? Bgr{255, 255, 255} : Bgr{});
  const Bitmap out = Resample(stripes, 16, 16, ResampleFilter::Lanczos3);
  for (int x = 1; x < 15; ++x) EXPECT_NEAR(out.Pixel(x, 8).g, 128, 6) << x;
  for (int x : {0, 15}) EXPECT_NEAR(out.Pixel(x, 8).g, 128, 16) << x;  // the edge has half a window
  // The plain resize picks one column of each four: all white or all black, never grey.
  const Bitmap plain = Resample(stripes, 16, 16, ResampleFilter::None);
  EXPECT_TRUE(plain.Pixel(3, 3).g == 0 || plain.Pixel(3, 3).g == 255);
}

TEST(Resample, EnlargingAHardEdgeStaysWithinRange) {
  Bitmap edge(8, 1);
  for (int x = 4; x < 8; ++x) edge.SetPixel(x, 0, {255, 255, 255});
  const Bitmap out = Resample(edge, 32, 3, ResampleFilter::Lanczos3);
  // Ringing overshoots past black and white; it must be clamped, not wrapped round.
  for (int x = 0; x < 12; ++x) EXPECT_LE(out.Pixel(x, 1).g, 40) << x;
  for (int x = 20; x < 32; ++x) EXPECT_GE(out.Pixel(x, 1).g, 215) << x;
  for (int x = 1; x < 32; ++x) EXPECT_GE(out.Pixel(x, 1).g + 20, out.Pixel(x - 1, 1).g) << x;  // rising
}

TEST(Resample, AShrunkPictureKeepsItsLayout) {
  Bitmap quarters(40, 40);  // red top left, green top right, blue bottom left, white bottom right
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 40; ++x)
      quarters.SetPixel(x, y, y < 20 ? (x < 20 ? Bgr{0, 0, 255} : Bgr{0, 255, 0})
                                     : (x < 20 ? Bgr{255, 0, 0} : Bgr{255, 255, 255}));
  const std::pair<std::pair<int, int>, Bgr> corners[] = {
      {{0, 0}, {0, 0, 255}}, {{9, 0}, {0, 255, 0}}, {{0, 5}, {255, 0, 0}}, {{9, 5}, {255, 255, 255}}};
  for (ResampleFilter filter : {ResampleFilter::None, ResampleFilter::Lanczos3}) {
    const Bitmap out = Resample(quarters, 10, 6, filter);
    for (const auto& [at, colour] : corners) {  // the filter's side lobes may ring by a step or two
      const Bgr p = out.Pixel(at.first, at.second);
      EXPECT_NEAR(p.b, colour.b, 3);
      EXPECT_NEAR(p.g, colour.g, 3);
      EXPECT_NEAR(p.r, colour.r, 3);
    }
  }
}

TEST(Resample, BadSizesAreErrors) {
  const Bitmap picture = fixtures::Pattern(4, 4);
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, -1}, std::pair{40000, 4}})
    EXPECT_THROW(Resample(picture, w, h, ResampleFilter::Lanczos3), ImageError) << w << " x " << h;
  EXPECT_THROW(Resample(Bitmap(), 4, 4, ResampleFilter::None), ImageError);
}

}  // namespace
