// Red-eye correction over a raw 24-bit pixel buffer: redness map, eye area, ellipse mask, attenuation.
#include "redeye/FixRedEyeBits.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace redeye {
namespace {

// Share of the red (and of the second channel) kept, indexed by how red a pixel is relative to the
// reddest one; a smaller table corrects more.
constexpr double RedEyeAttenuation[4][20] = {
    {1, 0.95, 0.9, 0.8, 0.7, 0.63, 0.6, 0.57, 0.54, 0.5, 0.45, 0.4, 0.35, 0.32, 0.3, 0.28, 0.26, 0.24, 0.22, 0.2},
    {1, 0.98, 0.95, 0.9, 0.8, 0.7, 0.65, 0.6, 0.55, 0.5, 0.45, 0.4, 0.35, 0.32, 0.3, 0.28, 0.26, 0.24, 0.22, 0.2},
    {1, 0.99, 0.97, 0.95, 0.93, 0.87, 0.8, 0.73, 0.67, 0.61, 0.53, 0.48, 0.43, 0.39, 0.35, 0.32, 0.29, 0.26, 0.23,
     0.2},
    {1, 1, 0.99, 0.98, 0.96, 0.94, 0.91, 0.88, 0.85, 0.8, 0.7, 0.65, 0.6, 0.52, 0.45, 0.4, 0.35, 0.3, 0.25, 0.2},
};

// Pixels closer than this to the reference colour move the running mean of a grown region.
constexpr int kMeanDistance = 500;

// A redness the reddest pixel must reach before anything is called an eye.
constexpr double kMinRedness = 1.3;

struct Box {  // inclusive bounds, in rectangle coordinates
  int x0, y0, x1, y1;
};

struct Criterion {
  double threshold;  // least redness
  int limit;         // colour distance must stay below this
};

struct Thresholds {
  double t, u, s, q;
};

// The rectangle's pixels, addressed in rectangle coordinates (row 0 is the rectangle's top image row).
class Window {
 public:
  Window(std::uint8_t* bits, std::ptrdiff_t stride, int imageHeight, int left, int top, int width, int height)
      : bits_(bits), stride_(stride), imageHeight_(imageHeight), left_(left), top_(top), width_(width),
        height_(height) {}

  int width() const { return width_; }
  int height() const { return height_; }
  std::uint8_t* At(int x, int y) const {
    const std::ptrdiff_t row = imageHeight_ - 1 - (top_ + y);
    return bits_ + row * stride_ + static_cast<std::ptrdiff_t>(left_ + x) * 3;
  }

 private:
  std::uint8_t* bits_;
  std::ptrdiff_t stride_;
  int imageHeight_, left_, top_, width_, height_;
};

double Redness(const std::uint8_t* p) {
  const int m = std::max(p[1], p[0]);
  if (m > 0) return static_cast<double>(p[2]) / m;
  return p[2] > 0 ? 10.0 : 2.2;
}

// How far a pixel's blue and green rise above the reference colour; falling below it costs nothing.
int Distance(const std::uint8_t* p, int refBlue, int refGreen) {
  const int db = p[0] > refBlue ? p[0] - refBlue : 0;
  const int dg = p[1] > refGreen ? p[1] - refGreen : 0;
  return db * db + dg * dg;
}

class EyeFinder {
 public:
  EyeFinder(const Window& w, const std::vector<double>& redness, double rMax, int strength)
      : w_(w), redness_(redness) {
    const double v = strength == 1 ? 0.4 : 0.5;
    th_ = {std::min(std::pow(rMax, v), 2.1), std::min(std::pow(rMax, 0.5), 2.3),
           std::min(std::pow(rMax, 0.58), 2.3), std::min(std::pow(rMax, 0.667), 2.3)};
  }

  // A box around the seed, grown side by side while each new line holds a qualifying pixel.
  Box GrowBox(int sx, int sy) const {
    const std::uint8_t* seed = w_.At(sx, sy);
    const int refBlue = seed[0], refGreen = seed[1];
    Box b{std::max(sx - 1, 0), std::max(sy - 1, 0), std::min(sx + 1, w_.width() - 1),
          std::min(sy + 1, w_.height() - 1)};
    auto rowQualifies = [&](int y, Criterion c) {
      for (int x = b.x0; x <= b.x1; ++x)
        if (Qualifies(x, y, c, refBlue, refGreen)) return true;
      return false;
    };
    auto columnQualifies = [&](int x, Criterion c) {
      for (int y = b.y0; y <= b.y1; ++y)
        if (Qualifies(x, y, c, refBlue, refGreen)) return true;
      return false;
    };
    bool moved;
    do {
      moved = false;
      if (b.y0 > 0 && rowQualifies(b.y0 - 1, ForBoxSize(b.y1 - b.y0 + 1))) --b.y0, moved = true;
      if (b.y1 < w_.height() - 1 && rowQualifies(b.y1 + 1, ForBoxSize(b.y1 - b.y0 + 1))) ++b.y1, moved = true;
      if (b.x0 > 0 && columnQualifies(b.x0 - 1, ForBoxSize(b.x1 - b.x0 + 1))) --b.x0, moved = true;
      if (b.x1 < w_.width() - 1 && columnQualifies(b.x1 + 1, ForBoxSize(b.x1 - b.x0 + 1))) ++b.x1, moved = true;
    } while (moved);
    return Clamp({b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1});
  }

  // A region grown ring by ring from the seed, its reference colour following the pixels it takes in.
  Box GrowRegion(int sx, int sy, int strength) const {
    const int width = w_.width(), height = w_.height();
    std::vector<std::uint8_t> marks(static_cast<std::size_t>(width) * height);
    std::vector<std::size_t> ring{static_cast<std::size_t>(sy) * width + sx}, next;
    marks[ring.front()] = 1;
    const std::uint8_t* seed = w_.At(sx, sy);
    int refBlue = seed[0], refGreen = seed[1];
    std::int64_t sumBlue = 0, sumGreen = 0, counted = 0;
    Box b{sx, sy, sx, sy};
    // Edge neighbours first, then the diagonals.
    static constexpr int kSteps[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int ringNo = 1;; ++ringNo) {
      const Criterion c = ringNo <= 4 ? Criterion{th_.t, 5000}
                          : ringNo <= 8 ? Criterion{th_.u, 3000}
                          : ringNo <= 12 ? Criterion{th_.s, 2000}
                                         : Criterion{th_.q, 1000};
      next.clear();
      for (const std::size_t at : ring) {
        const int x = static_cast<int>(at % width), y = static_cast<int>(at / width);
        for (const auto& step : kSteps) {
          const int nx = x + step[0], ny = y + step[1];
          if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
          const std::size_t n = static_cast<std::size_t>(ny) * width + nx;
          if (marks[n]) continue;
          const std::uint8_t* p = w_.At(nx, ny);
          const int d = Distance(p, refBlue, refGreen);
          if (redness_[n] < c.threshold || d >= c.limit) continue;
          marks[n] = 1;
          next.push_back(n);
          b = {std::min(b.x0, nx), std::min(b.y0, ny), std::max(b.x1, nx), std::max(b.y1, ny)};
          if (d < kMeanDistance) sumBlue += p[0], sumGreen += p[1], ++counted;
        }
      }
      if (next.empty()) break;
      if (counted > 0) {  // until a close pixel is counted the seed's colour stays the reference
        refBlue = static_cast<int>((sumBlue + counted / 2) / counted);
        refGreen = static_cast<int>((sumGreen + counted / 2) / counted);
      }
      ring.swap(next);
    }
    const int a = strength == 1 ? 4 : strength == 0 ? 5 : 6;
    const int mh = (b.x1 - b.x0 + 1 + a - 1) / a, mv = (b.y1 - b.y0 + 1 + a - 1) / a;
    return Clamp({b.x0 - 2 * mh, b.y0 - mv, b.x1 + 2 * mh, b.y1 + mv});
  }

 private:
  Criterion ForBoxSize(int size) const {
    if (size <= 9) return {th_.t, 8000};
    if (size <= 18) return {th_.u, 4000};
    if (size <= 28) return {th_.s, 2000};
    return {th_.q, 1000};
  }

  bool Qualifies(int x, int y, Criterion c, int refBlue, int refGreen) const {
    return redness_[static_cast<std::size_t>(y) * w_.width() + x] >= c.threshold &&
           Distance(w_.At(x, y), refBlue, refGreen) < c.limit;
  }

  Box Clamp(Box b) const {
    return {std::max(b.x0, 0), std::max(b.y0, 0), std::min(b.x1, w_.width() - 1), std::min(b.y1, w_.height() - 1)};
  }

  const Window& w_;
  const std::vector<double>& redness_;
  Thresholds th_;
};

// The columns [first, last) of each row of the ellipse inscribed in a width x height area.
struct Span {
  int first, last;
};
std::vector<Span> EllipseSpans(int width, int height) {
  std::vector<Span> spans(height);
  const double w = width, h = height;
  for (int k = 0; k < height; ++k) {
    const double dy = k - (h - 1) / 2;
    const double off = std::trunc(w / 2 - (w / h) * std::sqrt((h / 2) * (h / 2) - dy * dy));
    const int inset = std::max(static_cast<int>(off), 0);  // rounding must not widen the area
    spans[k] = {inset, width - inset};
  }
  return spans;
}

// Pulls the red (and the larger of green and blue) of one pixel towards the smaller channel.
void Attenuate(std::uint8_t* p, int reddest, const double* tb, const double* tg) {
  const int blue = p[0], green = p[1], red = p[2];
  if (red <= std::max(green, blue)) return;
  // hi is the larger of green and blue, lo the other; green wins a tie.
  const bool greenHigh = green >= blue;
  if (greenHigh && green == 0) return;  // pure red stays as it is
  const int hi = greenHigh ? green : blue, lo = greenHigh ? blue : green;
  const double* t = greenHigh ? tg : tb;
  const int i = std::min(19, 20 * (red - hi) / reddest);
  const double newRed = lo + t[i] * (red - lo);
  const double newHi = std::min({static_cast<double>(hi), lo + t[std::max(i - 5, 0)] * (hi - lo), newRed});
  p[2] = static_cast<std::uint8_t>(newRed);
  p[greenHigh ? 1 : 0] = static_cast<std::uint8_t>(newHi);
}

}  // namespace

int FixRedEyeBits(std::uint8_t* bits, std::ptrdiff_t stride, int imageHeight, int left, int top, int width,
                  int height, int strength, int mode) {
  const Window w(bits, stride, imageHeight, left, top, width, height);
  const std::uint64_t count = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
  if (count > std::numeric_limits<std::size_t>::max() / sizeof(double)) return -1;
  try {
    std::vector<double> redness(static_cast<std::size_t>(count));
    double rMax = 0;
    int sx = 0, sy = 0;
    // Memory order of a bottom-up bitmap: the rectangle's lowest row first.
    for (int y = height - 1; y >= 0; --y) {
      for (int x = 0; x < width; ++x) {
        const double r = Redness(w.At(x, y));
        redness[static_cast<std::size_t>(y) * width + x] = r;
        if (r > rMax) rMax = r, sx = x, sy = y;
      }
    }
    if (rMax < kMinRedness) return 0;

    const EyeFinder finder(w, redness, rMax, strength);
    const Box area = mode == 0   ? Box{0, 0, width - 1, height - 1}
                     : mode == 1 ? finder.GrowBox(sx, sy)
                                 : finder.GrowRegion(sx, sy, strength);
    const std::vector<Span> spans = EllipseSpans(area.x1 - area.x0 + 1, area.y1 - area.y0 + 1);

    int reddest = 0;
    for (int k = 0; k < static_cast<int>(spans.size()); ++k) {
      for (int c = spans[k].first; c < spans[k].last; ++c) {
        const std::uint8_t* p = w.At(area.x0 + c, area.y0 + k);
        reddest = std::max(reddest, p[2] - std::max(p[1], p[0]));
      }
    }
    if (reddest <= 0) return 0;  // nothing in the ellipse is redder than its other channels

    const double* tb = RedEyeAttenuation[1 - strength];
    const double* tg = RedEyeAttenuation[2 - strength];
    for (int k = 0; k < static_cast<int>(spans.size()); ++k)
      for (int c = spans[k].first; c < spans[k].last; ++c) Attenuate(w.At(area.x0 + c, area.y0 + k), reddest, tb, tg);
    return 0;
  } catch (const std::bad_alloc&) {
    return -1;
  }
}

}  // namespace redeye
