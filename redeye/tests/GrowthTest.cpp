// How far the grown box (mode 1) and the grown region (mode 2) reach, on one-row strips where the seed
// sits in the middle and its neighbours differ in redness and colour: the corrected span shows the area.
#include "redeye/tests/RedEyeApi.h"
#include "redeye/tests/TestDib.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

constexpr int kStripWidth = 81, kSeedX = 40;

struct StripCase {
  const char* what;
  int mode, strength;
  Bgr seed, nearLeft, nearRight, tail;  // near: one pixel from the seed; tail: everything further out
  int first, last;                      // the corrected columns
};

void RunStrips(const StripCase* cases, std::size_t count) {
  for (std::size_t n = 0; n < count; ++n) {
    const StripCase& c = cases[n];
    SCOPED_TRACE(c.what);
    TestDib dib(kStripWidth, 3);
    dib.Fill(0, 0, kStripWidth, 3, {90, 90, 90});
    dib.Fill(0, 1, kStripWidth, 2, c.tail);
    dib.Set(kSeedX - 1, 1, c.nearLeft);
    dib.Set(kSeedX + 1, 1, c.nearRight);
    dib.Set(kSeedX, 1, c.seed);
    const auto before = dib.Picture();
    ASSERT_EQ(RedEyeApi::Get().pPctFixRedEye2(dib.header(), {0, 1, kStripWidth, 2}, c.strength, c.mode), 0);
    const auto after = dib.Picture();
    int first = -1, last = -1;
    for (int x = 0; x < kStripWidth; ++x) {
      if (after[kStripWidth + x] == before[kStripWidth + x]) continue;
      if (first < 0) first = x;
      last = x;
    }
    EXPECT_EQ(first, c.first);
    EXPECT_EQ(last, c.last);
    for (int x = 0; x < kStripWidth; ++x) {  // rows outside the rectangle
      EXPECT_EQ(after[x], before[x]);
      EXPECT_EQ(after[2 * kStripWidth + x], before[2 * kStripWidth + x]);
    }
  }
}

// Seed redness 3 in every case: thresholds T 1.55 (1.73 below the strongest setting), U 1.73, S 1.89, Q 2.08.
constexpr Bgr kSeed{20, 20, 60};
constexpr Bgr kDarkSeed{10, 10, 30};

TEST(Growth, RegionRingsTightenRednessAndDistance) {
  // Rings 1-4 use (T, 5000), 5-8 (U, 3000), 9-12 (S, 2000), then (Q, 1000). A region of n pixels is
  // widened by 2 * ceil(n / a) on each side, a = 4, 5, 6 from the strongest setting down.
  const StripCase cases[] = {
      {"redness 1.6: four rings", 2, 2, kSeed, {20, 20, 32}, {20, 20, 32}, {20, 20, 32}, 30, 50},
      {"redness 1.8: eight rings", 2, 2, kSeed, {20, 20, 36}, {20, 20, 36}, {20, 20, 36}, 22, 58},
      {"redness 2.0: twelve rings", 2, 2, kSeed, {20, 20, 40}, {20, 20, 40}, {20, 20, 40}, 14, 66},
      {"redness 2.5: no limit", 2, 2, kSeed, {20, 20, 50}, {20, 20, 50}, {20, 20, 50}, 0, 80},
      {"distance 3600: four rings", 2, 2, kDarkSeed, {10, 70, 175}, {10, 70, 175}, {10, 70, 175}, 30, 50},
      {"distance 2500: eight rings", 2, 2, kDarkSeed, {10, 60, 150}, {10, 60, 150}, {10, 60, 150}, 22, 58},
      {"distance 1521: twelve rings", 2, 2, kDarkSeed, {10, 49, 123}, {10, 49, 123}, {10, 49, 123}, 14, 66},
      {"distance 900: no limit", 2, 2, kDarkSeed, {10, 40, 100}, {10, 40, 100}, {10, 40, 100}, 0, 80},
      {"blue counts like green", 2, 2, kDarkSeed, {60, 10, 150}, {60, 10, 150}, {60, 10, 150}, 22, 58},
      {"channels below the reference cost nothing", 2, 2, {60, 60, 180}, {60, 20, 150}, {60, 20, 150},
       {60, 20, 150}, 0, 80},
      {"normal setting: higher first threshold", 2, 1, kSeed, {20, 20, 32}, {20, 20, 32}, {20, 20, 32}, 38, 42},
      {"normal setting: margin of a fifth", 2, 1, kSeed, {20, 20, 36}, {20, 20, 36}, {20, 20, 36}, 24, 56},
      {"gentlest setting: margin of a sixth", 2, 0, kSeed, {20, 20, 36}, {20, 20, 36}, {20, 20, 36}, 26, 54},
  };
  RunStrips(cases, std::size(cases));
}

TEST(Growth, RegionReferenceFollowsTheRoundedMeanOfClosePixels) {
  // The first ring (green 30 and 31, both closer than 500) moves the reference green to
  // (61 + 1) / 2 = 31; the tail (green 85) is then 54 away: inside 3000, outside 2000.
  // A truncated mean (30) would stop after four rings, a fixed seed colour after one. A first ring
  // exactly 500 away leaves the seed's colour the reference, and the tail too far from it.
  const StripCase cases[] = {
      {"rounded mean", 2, 2, kDarkSeed, {10, 30, 75}, {10, 31, 78}, {10, 85, 213}, 22, 58},
      {"distance 500 is not close", 2, 2, kDarkSeed, {20, 30, 75}, {20, 30, 75}, {10, 85, 213}, 37, 43},
      {"box keeps the seed's colour", 1, 2, kDarkSeed, {10, 30, 75}, {10, 31, 78}, {10, 85, 213}, 34, 45},
  };
  RunStrips(cases, std::size(cases));
}

TEST(Growth, BoxSidesTightenWithTheBoxSize) {
  // Start at seed +-1; sides tried left then right, each with the box width at that moment: up to 9
  // (T, 8000), 10-18 (U, 4000), 19-28 (S, 2000), more (Q, 1000). The area is the box plus one pixel.
  const StripCase cases[] = {
      {"redness 1.6: width 10", 1, 2, kSeed, {20, 20, 32}, {20, 20, 32}, {20, 20, 32}, 34, 45},
      {"redness 1.8: width 19", 1, 2, kSeed, {20, 20, 36}, {20, 20, 36}, {20, 20, 36}, 30, 50},
      {"redness 2.0: width 29", 1, 2, kSeed, {20, 20, 40}, {20, 20, 40}, {20, 20, 40}, 25, 55},
      {"redness 2.5: no limit", 1, 2, kSeed, {20, 20, 50}, {20, 20, 50}, {20, 20, 50}, 0, 80},
      {"distance 8100: start box only", 1, 2, kDarkSeed, {10, 100, 250}, {10, 100, 250}, {10, 100, 250}, 38, 42},
      {"distance 6400: width 10", 1, 2, kDarkSeed, {10, 90, 225}, {10, 90, 225}, {10, 90, 225}, 34, 45},
      {"distance 3600: width 19", 1, 2, kDarkSeed, {10, 70, 175}, {10, 70, 175}, {10, 70, 175}, 30, 50},
      {"distance 1521: width 29", 1, 2, kDarkSeed, {10, 49, 123}, {10, 49, 123}, {10, 49, 123}, 25, 55},
      {"distance 900: no limit", 1, 2, kDarkSeed, {10, 40, 100}, {10, 40, 100}, {10, 40, 100}, 0, 80},
      {"normal setting: higher first threshold", 1, 1, kSeed, {20, 20, 32}, {20, 20, 32}, {20, 20, 32}, 38, 42},
  };
  RunStrips(cases, std::size(cases));
}

}  // namespace
