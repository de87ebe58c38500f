// What the correction does to pixels: the attenuation arithmetic, the ellipse it is limited to, the eye
// area of each mode on a synthetic portrait, the strength settings and top-down bitmaps.
#include "redeye/tests/FacePhoto.h"
#include "redeye/tests/RedEyeApi.h"
#include "redeye/tests/TestDib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Strength and mode are passed unnormalised. The DLL maps 2 and above to strongest, 0 and below to
// gentlest, and any mode outside 0 to 2 to the grown box.
int Fix(TestDib& dib, RECT rc, int strength, int mode) {
  return RedEyeApi::Get().pPctFixRedEye2(dib.header(), rc, strength, mode);
}

// A pixel whose red does not exceed both other channels is never changed by the correction.
bool Reddish(Bgr c) { return c.r > std::max(c.g, c.b); }

// Whether column c of row k lies in the ellipse inscribed in a w x h area.
bool InEllipse(int w, int h, int c, int k) {
  const double dy = k - (h - 1) / 2.0;
  // This uses the same arithmetic as the library's ellipse spans, so the expected mask lines up
  // pixel for pixel.
  const int off = static_cast<int>(std::trunc(w / 2.0 - (double(w) / h) * std::sqrt(h * h / 4.0 - dy * dy)));
  return c >= off && c < w - off;
}

// Take green high, strongest. The reddest excess is 250 - 0 = 250, and the target's excess of 161
// - 61 = 100 gives index 20 * 100 / 250 = 8. Red becomes 40 + 0.55 * 121 = 106, and green, read
// five entries back, becomes 40 + 0.9 * 21 = 58. Pure red has redness 10 and black 2.2, both above
// the 1.3 needed.
TEST(Correction, AttenuatesEachPixelByItsShareOfTheReddest) {
  // A two-pixel rectangle in mode 0: the first pixel sets the reddest excess, the second is corrected.
  // Pure red (no green or blue) is never changed; black counts as red enough to start.
  const Bgr pureRed{0, 0, 250}, black{0, 0, 0};
  const struct {
    const char* what;
    int strength;
    Bgr first, target, expected;
  } cases[] = {
      {"green high, strongest", 2, pureRed, {40, 61, 161}, {40, 58, 106}},
      {"green high, normal", 1, pureRed, {40, 61, 161}, {40, 59, 121}},
      {"green high, gentlest", 0, pureRed, {40, 61, 161}, {40, 60, 142}},
      {"strength above 2 is strongest", 100, pureRed, {40, 61, 161}, {40, 58, 106}},
      {"strength below 0 is gentlest", -5, pureRed, {40, 61, 161}, {40, 60, 142}},
      {"blue high, strongest", 2, pureRed, {61, 40, 163}, {56, 40, 106}},
      {"blue high, normal", 1, pureRed, {61, 40, 163}, {58, 40, 107}},
      {"blue high, gentlest", 0, pureRed, {61, 40, 163}, {59, 40, 122}},
      {"deeper red, strongest", 2, pureRed, {40, 61, 233}, {40, 51, 101}},
      {"deeper red, normal", 1, pureRed, {40, 61, 233}, {40, 54, 115}},
      {"deeper red, gentlest", 0, pureRed, {40, 61, 233}, {40, 57, 140}},
      {"green equals blue", 2, pureRed, {50, 50, 217}, {50, 50, 103}},
      {"low index keeps the second channel", 2, pureRed, {35, 37, 77}, {35, 37, 72}},
      {"index 0 keeps the pixel", 2, pureRed, {30, 100, 110}, {30, 100, 110}},
      {"red not above the others", 2, pureRed, {90, 100, 100}, {90, 100, 100}},
      {"second channel capped by new red", 2, black, {100, 109, 111}, {100, 102, 102}},
  };
  // Blue-high pixels use table row 1 - s and green-high pixels use row 2 - s, where s is the
  // normalised strength. For blue high, strongest: the index is 20 * 102 / 250 = 8, red becomes 40
  // + 0.54 * 123 = 106, and blue becomes 40 + 0.8 * 21 = 56.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDib dib(4, 3);
    // Only the rectangle's pixels are measured. This border is redder than either pixel, yet it
    // must neither change the reddest excess nor be changed itself.
    dib.Fill(0, 0, 4, 3, {40, 40, 250});  // redder than anything inside: must not count
    dib.Set(1, 1, c.first);
    dib.Set(2, 1, c.target);
    // In the capped case black adds no excess, so reddest is the target's own 111 - 109 = 2. That
    // gives index 19 and red 100 + 0.2 * 11 = 102, and green takes the least of 109, 102.7 and
    // 102.2.
    ASSERT_EQ(Fix(dib, {1, 1, 3, 2}, c.strength, 0), 0);
    EXPECT_EQ(dib.Get(1, 1), c.first);
    EXPECT_EQ(dib.Get(2, 1), c.expected);
    EXPECT_EQ(dib.Get(0, 1), (Bgr{40, 40, 250}));
    EXPECT_EQ(dib.Get(3, 1), (Bgr{40, 40, 250}));
  }
}

// For 20 x 6, row 0 has dy = -2.5 and inset trunc(10 - (20 / 6) * sqrt(9 - 6.25)) = trunc(4.47) =
// 4. Row 2 gives trunc(0.14) = 0.
TEST(Correction, WorksOnlyInsideTheInscribedEllipse) {
  // Skin everywhere, rectangle at (3, 2): the corrected columns of each row start this far in.
  const struct {
    int width, height;
    std::vector<int> inset;
  } cases[] = {
      {20, 6, {4, 1, 0, 0, 1, 4}},
      {9, 9, {2, 1, 0, 0, 0, 0, 0, 1, 2}},
      {5, 9, {1, 0, 0, 0, 0, 0, 0, 0, 1}},
      {1, 1, {0}},
      {7, 1, {0}},
      {1, 7, {0, 0, 0, 0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
    // Three spare columns and two spare rows on each side must stay skin.
    TestDib dib(c.width + 6, c.height + 4);
    dib.Fill(0, 0, dib.width(), dib.height(), face::kSkin);
    ASSERT_EQ(Fix(dib, {3, 2, 3 + c.width, 2 + c.height}, 2, 0), 0);
    for (int y = 0; y < dib.height(); ++y) {
      for (int x = 0; x < dib.width(); ++x) {
        const int k = y - 2, col = x - 3;
        const bool inside = k >= 0 && k < c.height && col >= c.inset[k] && col < c.width - c.inset[k];
        EXPECT_EQ(dib.Get(x, y) != face::kSkin, inside) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Correction, LeavesARectangleWithoutRedAlone) {
  // Reddest pixel 120 / 100 = 1.2: no eye. The red disc outside the rectangle must not be seen.
  TestDib dib(40, 30);
  dib.Fill(0, 0, 40, 30, {100, 100, 120});
  dib.Disc(34, 15, 4, face::kEyeRed);
  const auto before = dib.Bytes();
  // The bitmap is never changed, so every mode and strength runs on the same pixels.
  for (int mode = 0; mode <= 2; ++mode) {
    for (int strength = 0; strength <= 2; ++strength) {
      EXPECT_EQ(Fix(dib, {2, 2, 28, 28}, strength, mode), 0);
      EXPECT_EQ(dib.Bytes(), before) << "mode " << mode << " strength " << strength;
    }
  }
}

// Strongest, normal and gentlest use a = 4, 5 and 6. The margins are then ceil(11/4) = 3,
// ceil(11/5) = 3 and ceil(11/6) = 2, which places the eye at columns 35 to 45 and rows 23 to 33.
TEST(Correction, CorrectsTheRedEyeOfAPortraitInEveryMode) {
  struct Area {
    int left, top, right, bottom;  // inclusive
  };
  const struct {
    const char* what;
    int mode, strength;
    Area area;
  } cases[] = {
      {"rectangle", 0, 2, {20, 12, 61, 45}},
      {"grown box", 1, 2, {34, 22, 46, 35}},
      {"grown box, gentlest", 1, 0, {34, 22, 46, 35}},
      {"mode 7 is the grown box", 7, 2, {34, 22, 46, 35}},
      {"mode -1 is the grown box", -1, 2, {34, 22, 46, 35}},
      // Region = the eye (11 x 11), then a margin of ceil(11 / a), twice on the left and right.
      {"grown region, strongest", 2, 2, {29, 20, 51, 36}},
      {"grown region, normal", 2, 1, {29, 20, 51, 36}},
      {"grown region, gentlest", 2, 0, {31, 21, 49, 35}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDib original(face::kWidth, face::kHeight), dib(face::kWidth, face::kHeight);
    face::Paint(original);
    face::Paint(dib);
    ASSERT_EQ(Fix(dib, face::kSelection, c.strength, c.mode), 0);
    // Areas are inclusive, hence the + 1 in w and h.
    const int w = c.area.right - c.area.left + 1, h = c.area.bottom - c.area.top + 1;
    for (int y = 0; y < face::kHeight; ++y) {
      for (int x = 0; x < face::kWidth; ++x) {
        const Bgr before = original.Get(x, y), after = dib.Get(x, y);
        const bool inArea = x >= c.area.left && x <= c.area.right && y >= c.area.top && y <= c.area.bottom;
        const bool masked = inArea && InEllipse(w, h, x - c.area.left, y - c.area.top);
        EXPECT_EQ(after != before, masked && Reddish(before)) << "at " << x << "," << y;
        // An eye-red pixel that holds the largest excess gets index 20, capped to 19. Entry 19 is
        // 0.2 in every table row, so its result is the same at any strength.
        if (before == face::kEyeRed) EXPECT_EQ(after, (Bgr{40, 40, 72})) << "at " << x << "," << y;
      }
    }
  }
}

TEST(Correction, StrongerSettingsRemoveMoreRed) {
  for (int mode = 0; mode <= 2; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    std::vector<std::vector<Bgr>> results;
    // Results are stored strongest first, so both the totals and each pixel's red must rise from
    // index 0 to index 2.
    for (int strength = 2; strength >= 0; --strength) {
      TestDib dib(face::kWidth, face::kHeight);
      face::Paint(dib);
      ASSERT_EQ(Fix(dib, face::kSelection, strength, mode), 0);
      results.push_back(dib.Picture());
    }
    long totals[3] = {};
    for (int s = 0; s < 3; ++s)
      for (const Bgr& p : results[s]) totals[s] += p.r;
    EXPECT_LT(totals[0], totals[1]);
    EXPECT_LT(totals[1], totals[2]);
    // The check runs per pixel as well as in total: a weaker setting may never remove more red
    // anywhere.
    for (std::size_t i = 0; i < results[0].size(); ++i) {
      EXPECT_LE(results[0][i].r, results[1][i].r) << "pixel " << i;
      EXPECT_LE(results[1][i].r, results[2][i].r) << "pixel " << i;
    }
  }
}

// FixRedEyeDib starts a top-down bitmap at its last memory row and negates the stride, so the same
// picture rows are corrected as in the bottom-up copy.
TEST(Correction, TopDownBitmapIsCorrectedAtTheSameRowsOfThePicture) {
  for (int mode = 0; mode <= 2; ++mode) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    TestDib bottomUp(face::kWidth, face::kHeight), topDown(face::kWidth, face::kHeight, true);
    face::Paint(bottomUp);
    face::Paint(topDown);
    const auto before = bottomUp.Picture();
    ASSERT_EQ(Fix(bottomUp, face::kSelection, 2, mode), 0);
    ASSERT_EQ(Fix(topDown, face::kSelection, 2, mode), 0);
    // The bottom-up result must differ from the original, or two matching untouched pictures would
    // prove nothing.
    EXPECT_NE(bottomUp.Picture(), before);
    EXPECT_EQ(topDown.Picture(), bottomUp.Picture());
  }
}

}  // namespace
