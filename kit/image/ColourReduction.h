// Reducing a bitmap to at most 256 colours: for 8-bit file formats and for low-colour displays.
#pragma once

#include "kit/image/Bitmap.h"

#include <cstdint>
#include <vector>

namespace kit::image {

struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<Bgr> palette;            // 1 to 256 entries
  std::vector<std::uint8_t> indices;   // width x height palette indexes, top row first, no padding
};

// An image with no more than maxColours (2 to 256) colours keeps exactly its own colours. Any other gets a
// median-cut palette (colour space cut, at 5 bits a channel, into boxes of about equal pixel counts, each
// box's mean colour an entry), and every pixel the nearest entry; there is no dithering.
IndexedImage QuantizeColours(const Bitmap& bitmap, int maxColours = 256);

// Replaces each pixel by its palette colour from QuantizeColours: the bitmap stays 24-bit with at most 256
// distinct colours.
void ReduceTo256Colours(Bitmap& bitmap);

}  // namespace kit::image
