// Checks a packed 24-bit DIB, maps its rows for either orientation and hands the clipped rectangle to
// the pixel-buffer correction.
#include "redeye/FixRedEyeDib.h"

#include "redeye/FixRedEyeBits.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace redeye {
namespace {

int NormaliseStrength(int strength) { return strength >= 2 ? 1 : strength == 1 ? 0 : -1; }
int NormaliseMode(int mode) { return mode >= 0 && mode <= 2 ? mode : 1; }

}  // namespace

int FixRedEyeDib(BITMAPINFOHEADER* dib, std::optional<std::size_t> blockSize, const RECT& rc, int strength,
                 int mode) {
  if (!dib) return -1;
  if (blockSize && *blockSize < sizeof(BITMAPINFOHEADER)) return -1;
  // A colour table would sit between the header and the pixels, where the rows are expected.
  if (dib->biBitCount != 24 || dib->biClrUsed != 0) return -1;

  const std::int64_t width = dib->biWidth;
  const std::int64_t height = dib->biHeight < 0 ? -static_cast<std::int64_t>(dib->biHeight) : dib->biHeight;
  if (width <= 0 || height == 0) return 0;  // no pixel for any rectangle to meet
  if (height > std::numeric_limits<int>::max()) return -1;
  const std::int64_t stride = ((width * 24 + 31) / 8) & ~std::int64_t{3};
  const std::uint64_t extent =
      dib->biSize + static_cast<std::uint64_t>(stride) * static_cast<std::uint64_t>(height);  // cannot wrap
  if (extent > static_cast<std::uint64_t>(std::numeric_limits<std::ptrdiff_t>::max())) return -1;
  if (blockSize && extent > *blockSize) return -1;

  // Only the part of the rectangle on the bitmap is read or written.
  const std::int64_t left = std::max<std::int64_t>(rc.left, 0), top = std::max<std::int64_t>(rc.top, 0);
  const std::int64_t right = std::min<std::int64_t>(rc.right, width);
  const std::int64_t bottom = std::min<std::int64_t>(rc.bottom, height);
  if (right <= left || bottom <= top) return 0;

  auto* bits = reinterpret_cast<std::uint8_t*>(dib) + dib->biSize;
  auto step = static_cast<std::ptrdiff_t>(stride);
  if (dib->biHeight < 0) {  // top-down: image row 0 is the first in memory
    bits += static_cast<std::ptrdiff_t>(height - 1) * step;
    step = -step;
  }
  return FixRedEyeBits(bits, step, static_cast<int>(height), static_cast<int>(left), static_cast<int>(top),
                       static_cast<int>(right - left), static_cast<int>(bottom - top), NormaliseStrength(strength),
                       NormaliseMode(mode));
}

}  // namespace redeye
