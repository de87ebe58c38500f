// The layer's in-memory image: 24-bit blue-green-red pixels in rows laid out as a DIB's (each row padded
// to a multiple of 4 bytes), top row first, so GDI can draw it without a copy.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kit::image {

struct Bgr {
  std::uint8_t b = 0, g = 0, r = 0;
  friend bool operator==(Bgr, Bgr) = default;
};

class Bitmap {
 public:
  Bitmap() = default;  // empty: 0 x 0
  // Black pixels, or the fill colour. Checks the size against the layer's limits (ImageError).
  Bitmap(int width, int height, Bgr fill = {});

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  bool Empty() const noexcept { return width_ == 0 || height_ == 0; }
  // Bytes from one row to the next: 3 x width rounded up to a multiple of 4.
  std::size_t Stride() const noexcept { return stride_; }

  // Row y (0 = top): Width() pixels of 3 bytes, blue first. Padding bytes after them stay zero.
  std::uint8_t* Row(int y) noexcept { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  const std::uint8_t* Row(int y) const noexcept { return pixels_.data() + static_cast<std::size_t>(y) * stride_; }
  Bgr Pixel(int x, int y) const noexcept;
  void SetPixel(int x, int y, Bgr colour) noexcept;

  // The header describing these pixels to SetDIBitsToDevice/StretchDIBits (negative height: top row first);
  // a 24-bit DIB has no colour table, so its address serves as the BITMAPINFO.
  BITMAPINFOHEADER DibHeader() const noexcept;
  const std::uint8_t* Bits() const noexcept { return pixels_.data(); }

  // Same size and same pixels.
  friend bool operator==(const Bitmap& a, const Bitmap& b) noexcept;

 private:
  int width_ = 0;
  int height_ = 0;
  std::size_t stride_ = 0;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace kit::image
