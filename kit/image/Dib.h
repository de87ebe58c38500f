// The bitmap as a packed DIB (a BITMAPINFOHEADER followed by bottom-up 24-bit rows: the clipboard's CF_DIB
// and the body of a .bmp file) and as a whole .bmp file image.
#pragma once

#include "kit/image/Bitmap.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit::image {

std::vector<std::uint8_t> ToPackedDib(const Bitmap& bitmap);

// Any packed DIB Windows can hold: 24- and 32-bit uncompressed ones are read here, the others (palettes,
// bit fields, RLE, core headers) through the platform's BMP codec. ImageError when it is damaged.
Bitmap FromPackedDib(std::span<const std::uint8_t> dib);

// A .bmp file image: BITMAPFILEHEADER, then ToPackedDib.
std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap);

}  // namespace kit::image
