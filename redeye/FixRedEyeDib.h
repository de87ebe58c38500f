// Red-eye correction of a packed 24-bit DIB: the header checked, the arguments normalised, the rectangle
// clipped to the bitmap.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

namespace redeye {

// dib: a BITMAPINFOHEADER followed, biSize bytes from its start, by the pixel rows (bottom-up, or top-down
// for a negative biHeight). blockSize, when the caller knows it, is how many bytes the DIB may occupy.
// strength: 2 or more strongest, 1 normal, 0 or less gentlest. mode: 0 rectangle, 1 grown box, 2 grown
// region, anything else 1. Returns 0, or -1 for a refused bitmap or a work buffer that cannot be had.
int FixRedEyeDib(BITMAPINFOHEADER* dib, std::optional<std::size_t> blockSize, const RECT& rc, int strength,
                 int mode);

}  // namespace redeye
