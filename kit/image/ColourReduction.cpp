// Median-cut colour reduction (Heckbert's method over a 5-bit-a-channel histogram), nearest-colour mapping.
#include "kit/image/ColourReduction.h"

#include "kit/image/ImageError.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace kit::image {
namespace {

// Five bits per channel: each cell covers 8 values of a channel, and kBins is 32768.
constexpr int kLevels = 32;  // histogram cells per channel
constexpr int kBins = kLevels * kLevels * kLevels;

// Red's top five bits go to bits 10-14, green's to 5-9 and blue's to 0-4; p is in blue, green, red
// order. For example, r=255, g=8, b=0 gives (31<<10)|(1<<5) = 31776.
int BinOf(const std::uint8_t* p) { return ((p[2] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[0] >> 3); }
int BinOf(int r, int g, int b) { return (r << 10) | (g << 5) | b; }

struct Histogram {
  // Each cell keeps its pixel count and its per-channel sums, so both box means and cell means can
  // be computed without revisiting the pixels.
  std::vector<std::uint32_t> count = std::vector<std::uint32_t>(kBins, 0);
  std::vector<std::array<std::uint64_t, 3>> sum = std::vector<std::array<std::uint64_t, 3>>(kBins);  // r, g, b
};

struct Box {
  std::array<int, 3> lo{}, hi{};  // inclusive cell ranges for r, g, b
  std::uint64_t pixels = 0;
};

// Shrinks the box to the cells that hold pixels and counts them.
void Fit(Box& box, const Histogram& h) {
  // The bounds start outside the range, so the first occupied cell sets both lo and hi.
  std::array<int, 3> lo{kLevels, kLevels, kLevels}, hi{-1, -1, -1};
  box.pixels = 0;
  for (int r = box.lo[0]; r <= box.hi[0]; ++r)
    for (int g = box.lo[1]; g <= box.hi[1]; ++g)
      for (int b = box.lo[2]; b <= box.hi[2]; ++b) {
        const std::uint32_t n = h.count[BinOf(r, g, b)];
        if (n == 0) continue;
        box.pixels += n;
        const std::array<int, 3> c{r, g, b};
        for (int i = 0; i < 3; ++i) lo[i] = std::min(lo[i], c[i]), hi[i] = std::max(hi[i], c[i]);
      }
  // A box with no pixels keeps its old bounds and a count of 0.
  if (box.pixels > 0) box.lo = lo, box.hi = hi;
}

// Cuts the box across its longest side where half of its pixels lie on either side.
Box Split(Box& box, const Histogram& h) {
  // The side is measured in cells; ties go to the earlier axis (red, then green, then blue)
  // because the comparison is strict.
  int axis = 0;
  for (int i = 1; i < 3; ++i)
    if (box.hi[i] - box.lo[i] > box.hi[axis] - box.lo[axis]) axis = i;
  std::vector<std::uint64_t> slice(kLevels, 0);
  for (int r = box.lo[0]; r <= box.hi[0]; ++r)
    for (int g = box.lo[1]; g <= box.hi[1]; ++g)
      for (int b = box.lo[2]; b <= box.hi[2]; ++b) slice[std::array<int, 3>{r, g, b}[axis]] += h.count[BinOf(r, g, b)];
  std::uint64_t below = 0;
  int cut = box.lo[axis];
  // The cut never passes hi - 1, so each half keeps at least one cell. With lo=3 and hi=4 the loop
  // does not run: the lower half is [3,3] and the upper half is [4,4].
  for (; cut < box.hi[axis] - 1; ++cut) {
    below += slice[cut];
    if (below * 2 >= box.pixels) break;
  }
  Box upper = box;
  box.hi[axis] = cut;
  upper.lo[axis] = cut + 1;
  // Refitting shrinks both halves to their occupied cells and recounts them, which the next choice
  // of box depends on.
  Fit(box, h);
  Fit(upper, h);
  return upper;
}

Bgr MeanOf(const Box& box, const Histogram& h) {
  std::array<std::uint64_t, 3> total{};
  for (int r = box.lo[0]; r <= box.hi[0]; ++r)
    for (int g = box.lo[1]; g <= box.hi[1]; ++g)
      for (int b = box.lo[2]; b <= box.hi[2]; ++b)
        for (int i = 0; i < 3; ++i) total[i] += h.sum[BinOf(r, g, b)][i];
  // Adding half the divisor rounds to the nearest value instead of truncating.
  const auto mean = [&](int i) { return static_cast<std::uint8_t>((total[i] + box.pixels / 2) / box.pixels); };
  // The totals are in red, green, blue order; Bgr wants blue first.
  return {mean(2), mean(1), mean(0)};
}

int Nearest(const std::vector<Bgr>& palette, int r, int g, int b) {
  int best = 0;
  // A distance of -1 means no candidate yet; on ties the earlier palette entry is kept.
  long bestDistance = -1;
  for (size_t i = 0; i < palette.size(); ++i) {
    const long dr = palette[i].r - r, dg = palette[i].g - g, db = palette[i].b - b;
    const long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) best = static_cast<int>(i), bestDistance = d;
  }
  return best;
}

// Gives each pixel its own colour's index while there are no more than maxColours; false when there are.
bool QuantizeExactly(const Bitmap& bitmap, int maxColours, IndexedImage& out) {
  std::unordered_map<std::uint32_t, std::uint8_t> index;
  index.reserve(static_cast<size_t>(maxColours) * 2);
  std::size_t i = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
      // The key is the full 24-bit colour, so different colours never share an entry.
      const std::uint32_t key = (p[2] << 16) | (p[1] << 8) | p[0];
      auto found = index.find(key);
      if (found == index.end()) {
        // One colour too many abandons the exact path. The palette entries added so far stay in
        // out and are cleared by the caller.
        if (static_cast<int>(out.palette.size()) == maxColours) return false;
        found = index.emplace(key, static_cast<std::uint8_t>(out.palette.size())).first;
        out.palette.push_back({p[0], p[1], p[2]});
      }
      // The indices vector was sized by the caller to Width() x Height().
      out.indices[i++] = found->second;
    }
  }
  return true;
}

}  // namespace

IndexedImage QuantizeColours(const Bitmap& bitmap, int maxColours) {
  if (maxColours < 2 || maxColours > 256)
    throw ImageError(ImageErrorKind::Unsupported, "A palette holds 2 to 256 colours, not " + std::to_string(maxColours));
  IndexedImage out{bitmap.Width(), bitmap.Height(), {},
                   std::vector<std::uint8_t>(static_cast<std::size_t>(bitmap.Width()) * bitmap.Height())};
  // Images with few enough colours keep them exactly and skip the histogram.
  if (QuantizeExactly(bitmap, maxColours, out)) return out;

  Histogram h;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 3) {
      const int bin = BinOf(p);
      ++h.count[bin];
      // The sums are stored in red, green, blue order, so p[2], the red byte, goes first.
      h.sum[bin][0] += p[2];
      h.sum[bin][1] += p[1];
      h.sum[bin][2] += p[0];
    }
  }
  std::vector<Box> boxes(1);
  // The first box is the whole 32x32x32 cube, and Fit shrinks it to the occupied cells.
  boxes[0].hi = {kLevels - 1, kLevels - 1, kLevels - 1};
  Fit(boxes[0], h);
  while (static_cast<int>(boxes.size()) < maxColours) {
    Box* widest = nullptr;  // the most populous box that still spans more than one cell
    for (Box& b : boxes)
      if (b.lo != b.hi && (!widest || b.pixels > widest->pixels)) widest = &b;
    // When every box is a single cell, the loop stops early and the palette has fewer than
    // maxColours entries.
    if (!widest) break;
    Box upper = Split(*widest, h);
    boxes.push_back(upper);
  }
  // This drops any partial palette left by QuantizeExactly.
  out.palette.clear();
  for (const Box& b : boxes) out.palette.push_back(MeanOf(b, h));

  // Each occupied cell is matched once, through its truncated mean colour, to its nearest entry;
  // every pixel in that cell then gets the same index.
  std::vector<std::uint8_t> lookup(kBins, 0);
  for (int bin = 0; bin < kBins; ++bin) {
    if (h.count[bin] == 0) continue;
    const auto mean = [&](int i) { return static_cast<int>(h.sum[bin][i] / h.count[bin]); };
    lookup[bin] = static_cast<std::uint8_t>(Nearest(out.palette, mean(0), mean(1), mean(2)));
  }
  std::size_t i = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* p = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x, p += 3) out.indices[i++] = lookup[BinOf(p)];
  }
  return out;
}

void ReduceTo256Colours(Bitmap& bitmap) {
  // This always asks for 256 colours; the indices are read back in the row-major order
  // QuantizeColours wrote them.
  const IndexedImage indexed = QuantizeColours(bitmap, 256);
  std::size_t i = 0;
  for (int y = 0; y < bitmap.Height(); ++y)
    for (int x = 0; x < bitmap.Width(); ++x) bitmap.SetPixel(x, y, indexed.palette[indexed.indices[i++]]);
}

}  // namespace kit::image
