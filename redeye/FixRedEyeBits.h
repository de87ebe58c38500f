// Red-eye correction over a raw 24-bit pixel buffer: no windows, no global state, no threads.
#pragma once

#include <cstddef>
#include <cstdint>

namespace redeye {

// Finds the red eye inside the rectangle (left, top, width, height) of a 24-bit blue-green-red image and
// pulls its red towards the other channels, in place. Image row y (top row 0) starts at
// bits + (imageHeight - 1 - y) * stride, as in a bottom-up bitmap; a top-down buffer passes its last row
// and a negative stride. The rectangle must lie inside the image and be non-empty.
// strength: +1 strongest, 0 normal, -1 gentlest. mode: 0 the rectangle is the eye area, 1 a box grown
// around the reddest pixel, 2 a region grown from it.
// Returns 0, or -1 when a work buffer cannot be allocated (the pixels are then untouched).
int FixRedEyeBits(std::uint8_t* bits, std::ptrdiff_t stride, int imageHeight, int left, int top, int width,
                  int height, int strength, int mode);

}  // namespace redeye
