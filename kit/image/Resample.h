// Changing a bitmap's size: the plain resize, and one filter.
#pragma once

#include "kit/image/Bitmap.h"

namespace kit::image {

enum class ResampleFilter {
  // Nearest neighbour: each new pixel is the source pixel under its centre. Fast, blocky.
  None,
  // Lanczos, 3 lobes: a windowed sinc, separable, over 6 source pixels each way when enlarging and
  // widened by the reduction factor when shrinking, so that every source pixel counts and fine detail does
  // not alias. Sharp, with slight ringing at hard edges.
  Lanczos3,
};

// A new bitmap of the given size (ImageError when it is below 1 or over the limits, or the source is empty).
Bitmap Resample(const Bitmap& source, int width, int height, ResampleFilter filter);

}  // namespace kit::image
