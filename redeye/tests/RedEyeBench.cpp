// Benchmark, not a test: milliseconds per megapixel of rectangle for the grown-region correction
// (strongest setting, mode 2, as the photo program calls it), on synthetic photos.
#include "redeye/tests/FacePhoto.h"
#include "redeye/tests/RedEyeApi.h"
#include "redeye/tests/TestDib.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace {

// The layout scales with the size. For 4000x3000 the skin spans x 800 to 3200 and y 375 to 2625.
// The two eyes, of radius 75, sit at (1600, 1200) and (2400, 1200), inside the selection
// scenario's rectangle of x 1200 to 2800 and y 1050 to 1350.
void PaintPortrait(TestDib& dib) {
  dib.Fill(0, 0, dib.width(), dib.height(), face::kBackground);
  dib.Fill(dib.width() / 5, dib.height() / 8, dib.width() * 4 / 5, dib.height() * 7 / 8, face::kSkin);
  dib.Disc(dib.width() * 2 / 5, dib.height() * 2 / 5, dib.height() / 40, face::kEyeRed);
  dib.Disc(dib.width() * 3 / 5, dib.height() * 2 / 5, dib.height() / 40, face::kEyeRed);
}

// Every pixel has the eye colour, so the grown region takes in the whole rectangle.
void PaintAllRed(TestDib& dib) { dib.Fill(0, 0, dib.width(), dib.height(), face::kEyeRed); }

struct Scenario {
  const char* what;
  int width, height;
  RECT rc;
  std::function<void(TestDib&)> paint;
};

}  // namespace

int main() {
  const Scenario scenarios[] = {
      {"12 MP portrait, whole picture", 4000, 3000, {0, 0, 4000, 3000}, PaintPortrait},
      {"12 MP portrait, selection over the eyes", 4000, 3000, {1200, 1050, 2800, 1350}, PaintPortrait},
      {"3 MP all red (region covers everything)", 2000, 1500, {0, 0, 2000, 1500}, PaintAllRed},
  };
  constexpr int kRuns = 5;
  const auto& api = RedEyeApi::Get();
  for (const auto& s : scenarios) {
    TestDib dib(s.width, s.height);
    // Counts the rectangle, not the picture: the selection over the eyes is 1600 by 300, which is
    // 0.48 MP.
    const double megapixels = double(s.rc.right - s.rc.left) * (s.rc.bottom - s.rc.top) / 1e6;
    double best = 1e300, total = 0;
    for (int run = 0; run < kRuns; ++run) {
      // Repainted before each run because the correction changes the pixels in place. Painting
      // stays outside the timed span.
      s.paint(dib);
      const auto start = std::chrono::steady_clock::now();
      const int result = api.pPctFixRedEye2(dib.header(), s.rc, 2, 2);
      const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
      // Any nonzero result stops the benchmark with exit code 1, so no timing of a refused call is
      // reported.
      if (result != 0) {
        std::printf("%s: failed with %d\n", s.what, result);
        return 1;
      }
      // Both the fastest run and the mean over kRuns are reported per megapixel.
      best = std::min(best, took.count());
      total += took.count();
    }
    std::printf("%-45s %6.2f MP  best %8.2f ms/MP  mean %8.2f ms/MP\n", s.what, megapixels, best / megapixels,
                total / kRuns / megapixels);
  }
  return 0;
}
