// Nearest-neighbour and Lanczos-3 resampling. The filter runs in two passes (across, then down, or the other
// way when that needs the smaller intermediate image) with weights computed once per target column and row.
#include "kit/image/Resample.h"

#include "kit/image/ImageError.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace kit::image {
namespace {

// Radius of the kernel in source pixels when enlarging; when shrinking it is stretched by the
// reduction factor.
constexpr double kLobes = 3.0;

// Computes L·sin(πx)·sin(πx/L)/(πx)², which is sinc(x)·sinc(x/L). The near-zero test returns the
// limit 1 instead of dividing 0 by 0, and the kernel is 0 from 3 on.
double Lanczos(double x) {
  x = std::abs(x);
  if (x < 1e-9) return 1.0;
  if (x >= kLobes) return 0.0;
  const double px = std::numbers::pi * x;
  return kLobes * std::sin(px) * std::sin(px / kLobes) / (px * px);
}

// The source pixels and weights that make up one target pixel along one direction.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// Builds one Taps per target pixel. scale is source pixels per target pixel. When shrinking, the
// kernel is widened by scale so that every source pixel falls under some tap; 100 to 50 gives
// reach 6. Target 0 then centres at 1.0 and takes source pixels 0 to 7. When enlarging 50 to 100,
// reach is 3, and target 0 centres at 0.25 with taps clipped to 0 to 4.
std::vector<Taps> TapsFor(int sourceSize, int targetSize) {
  const double scale = static_cast<double>(sourceSize) / targetSize;
  const double stretch = std::max(scale, 1.0);
  const double reach = kLobes * stretch;
  std::vector<Taps> all(static_cast<size_t>(targetSize));
  for (int i = 0; i < targetSize; ++i) {
    const double centre = (i + 0.5) * scale;  // pixel j covers [j, j + 1)
    const int first = std::max(0, static_cast<int>(std::floor(centre - reach)));
    const int last = std::min(sourceSize - 1, static_cast<int>(std::ceil(centre + reach)));
    Taps& t = all[i];
    t.first = first;
    double total = 0;
    for (int j = first; j <= last; ++j) {
      const double w = Lanczos((j + 0.5 - centre) / stretch);
      t.weights.push_back(static_cast<float>(w));
      total += w;
    }
    // Weights are normalised to sum to 1 so flat areas keep their level, including at the borders
    // where taps are clipped.
    for (float& w : t.weights) w = static_cast<float>(w / total);
    while (!t.weights.empty() && t.weights.back() == 0.0f) t.weights.pop_back();
    while (!t.weights.empty() && t.weights.front() == 0.0f) t.weights.erase(t.weights.begin()), ++t.first;
  }
  return all;
}

// Negative lobes can push results below 0 or above 255, so the value is rounded and then clamped.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// A plane of 3-channel pixels of any sample type, addressed by row.
template <typename T>
struct Plane {
  T* data;
  // The stride is in samples, so for these 3-channel planes it is at least 3 × width; the bitmap
  // stride is used as given.
  std::size_t stride;  // in samples
  T* Row(int y) const { return data + stride * static_cast<std::size_t>(y); }
};

template <typename T>
float AsFloat(T v) {
  return static_cast<float>(v);
}

// Only byte output is rounded and clamped; the float intermediate keeps overshoot and fractions
// for the second pass.
template <typename Out>
Out FromFloat(float v) {
  if constexpr (std::is_same_v<Out, std::uint8_t>)
    return ToByte(v);
  else
    return v;
}

template <typename In, typename Out>
void Across(Plane<const In> in, Plane<Out> out, int rows, const std::vector<Taps>& taps) {
  for (int y = 0; y < rows; ++y) {
    const In* s = in.Row(y);
    Out* t = out.Row(y);
    for (const Taps& tap : taps) {
      float b = 0, g = 0, r = 0;
      const In* p = s + 3 * static_cast<std::size_t>(tap.first);
      for (float w : tap.weights) {
        b += w * AsFloat(p[0]);
        g += w * AsFloat(p[1]);
        r += w * AsFloat(p[2]);
        p += 3;
      }
      *t++ = FromFloat<Out>(b);
      *t++ = FromFloat<Out>(g);
      *t++ = FromFloat<Out>(r);
    }
  }
}

template <typename In, typename Out>
void Down(Plane<const In> in, Plane<Out> out, int width, const std::vector<Taps>& taps) {
  std::vector<float> sum(static_cast<std::size_t>(width) * 3);
  for (std::size_t y = 0; y < taps.size(); ++y) {
    std::fill(sum.begin(), sum.end(), 0.0f);
    const Taps& tap = taps[y];
    for (std::size_t k = 0; k < tap.weights.size(); ++k) {
      const In* s = in.Row(tap.first + static_cast<int>(k));
      const float w = tap.weights[k];
      for (std::size_t i = 0; i < sum.size(); ++i) sum[i] += w * AsFloat(s[i]);
    }
    Out* t = out.Row(static_cast<int>(y));
    for (std::size_t i = 0; i < sum.size(); ++i) t[i] = FromFloat<Out>(sum[i]);
  }
}

Bitmap Lanczos3(const Bitmap& source, int width, int height) {
  Bitmap target(width, height);
  const std::vector<Taps> across = TapsFor(source.Width(), width);
  const std::vector<Taps> down = TapsFor(source.Height(), height);
  const Plane<const std::uint8_t> in{source.Row(0), source.Stride()};
  const Plane<std::uint8_t> out{target.Row(0), target.Stride()};
  // These are the pixel counts of the intermediate image for each order. A 4000×100 source going
  // to 100×2000 needs 10,000 pixels across first but 8,000,000 down first, so it goes across
  // first.
  const std::size_t acrossFirst = static_cast<std::size_t>(width) * source.Height();
  const std::size_t downFirst = static_cast<std::size_t>(source.Width()) * height;
  if (acrossFirst <= downFirst) {
    std::vector<float> middle(acrossFirst * 3);
    const Plane<float> mid{middle.data(), static_cast<std::size_t>(width) * 3};
    Across(in, mid, source.Height(), across);
    Down(Plane<const float>{mid.data, mid.stride}, out, width, down);
  } else {
    std::vector<float> middle(downFirst * 3);
    const Plane<float> mid{middle.data(), static_cast<std::size_t>(source.Width()) * 3};
    Down(in, mid, source.Width(), down);
    Across(Plane<const float>{mid.data, mid.stride}, out, height, across);
  }
  return target;
}

// Each target pixel copies the source pixel under its centre: column floor((2x+1)·srcW / (2w)),
// computed in 64 bits. With a source 3 wide and a target 2 wide, x = 0 maps to 0 and x = 1 maps to
// 2. The result is always below srcW.
Bitmap Nearest(const Bitmap& source, int width, int height) {
  Bitmap target(width, height);
  std::vector<int> column(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x)
    column[x] = static_cast<int>((2 * static_cast<std::int64_t>(x) + 1) * source.Width() / (2 * std::int64_t{width}));
  for (int y = 0; y < height; ++y) {
    const int sy = static_cast<int>((2 * static_cast<std::int64_t>(y) + 1) * source.Height() / (2 * std::int64_t{height}));
    const std::uint8_t* s = source.Row(sy);
    std::uint8_t* t = target.Row(y);
    for (int x = 0; x < width; ++x, t += 3) {
      const std::uint8_t* p = s + 3 * static_cast<std::size_t>(column[x]);
      t[0] = p[0];
      t[1] = p[1];
      t[2] = p[2];
    }
  }
  return target;
}

}  // namespace

Bitmap Resample(const Bitmap& source, int width, int height, ResampleFilter filter) {
  if (source.Empty()) throw ImageError(ImageErrorKind::Corrupt, "An empty bitmap cannot be resampled");
  CheckDimensions(width, height);
  // When the size does not change, a copy of the source is returned without filtering.
  if (width == source.Width() && height == source.Height()) return source;
  return filter == ResampleFilter::Lanczos3 ? Lanczos3(source, width, height) : Nearest(source, width, height);
}

}  // namespace kit::image
