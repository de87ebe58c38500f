// The 24-bit in-memory bitmap.
#include "kit/image/Bitmap.h"

#include "kit/image/ImageError.h"

#include <cstring>

namespace kit::image {

Bitmap::Bitmap(int width, int height, Bgr fill) {
  CheckDimensions(width, height);
  width_ = width;
  height_ = height;
  // Row bytes are rounded up to a multiple of 4, as a DIB requires; for example, width 5 gives 15
  // bytes, then (15 + 3) & ~3 = 16.
  stride_ = (static_cast<std::size_t>(width) * 3 + 3) & ~static_cast<std::size_t>(3);
  // The buffer starts zeroed, so padding bytes stay zero and a black fill needs no further pass.
  pixels_.assign(stride_ * static_cast<std::size_t>(height), 0);
  if (fill == Bgr{}) return;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* p = Row(y);
    for (int x = 0; x < width; ++x, p += 3) {
      p[0] = fill.b;
      p[1] = fill.g;
      p[2] = fill.r;
    }
  }
}

Bgr Bitmap::Pixel(int x, int y) const noexcept {
  // There are no bounds checks: the caller keeps 0 <= x < Width() and 0 <= y < Height().
  const std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
  return {p[0], p[1], p[2]};
}

void Bitmap::SetPixel(int x, int y, Bgr colour) noexcept {
  std::uint8_t* p = Row(y) + static_cast<std::size_t>(x) * 3;
  p[0] = colour.b;
  p[1] = colour.g;
  p[2] = colour.r;
}

BITMAPINFOHEADER Bitmap::DibHeader() const noexcept {
  BITMAPINFOHEADER h{};
  h.biSize = sizeof h;
  h.biWidth = width_;
  // A negative height tells GDI the first row in memory is the top one.
  h.biHeight = -height_;
  h.biPlanes = 1;
  h.biBitCount = 24;
  h.biCompression = BI_RGB;
  // This counts the padded rows: Stride() x Height().
  h.biSizeImage = static_cast<DWORD>(pixels_.size());
  return h;
}

bool operator==(const Bitmap& a, const Bitmap& b) noexcept {
  if (a.width_ != b.width_ || a.height_ != b.height_) return false;
  // Only the Width() x 3 pixel bytes of each row are compared, so padding never affects equality.
  for (int y = 0; y < a.height_; ++y)
    if (std::memcmp(a.Row(y), b.Row(y), static_cast<std::size_t>(a.width_) * 3) != 0) return false;
  return true;
}

}  // namespace kit::image
