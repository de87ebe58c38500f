// Keys of the thumbnail disk cache, built from a photo's path and file date: part of the cache's file names.
#pragma once

#include "app/workspace/DateTime.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace kestrune {

// h = first byte, then h * 31 + each further byte in 32-bit arithmetic; the low 27 bits.
std::uint32_t TextHash31(std::string_view text);

// The text seen in memory as its 32-bit little-endian length followed by its bytes: (length - 1) div 4 + 1
// little-endian words, the first ending at the last byte and each further one 4 bytes before, summed
// modulo 2^32; the low 16 bits of the sum xor the sum shifted right by 16. 0 for an empty text.
std::uint16_t TextWordSum16(std::string_view text);

// Decimal TextHash31(path), the date digits, "F" and decimal TextWordSum16(path). The date digits are the
// date-time with five decimals (ten significant digits) without its first two characters and its point;
// none when the date is 0.
std::string MakeCacheKey(std::string_view path, TDateTime fileDate);

}  // namespace kestrune
