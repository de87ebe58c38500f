// Hash, word sum and date digits of the thumbnail cache keys.
#include "app/workspace/CacheKey.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace kestrune {
namespace {

// The value with five decimals, rounded to ten significant digits first (the digits past them shown as 0).
// Always with a point, so the keys do not change with the user's locale.
std::string FixedTenDigits(double value) {
  const double magnitude = std::fabs(value);
  const int integerDigits = magnitude >= 1 ? static_cast<int>(std::floor(std::log10(magnitude))) + 1 : 0;
  const int decimals = integerDigits >= 10 ? 0 : std::min(5, 10 - integerDigits);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string fixed = text;
  if (decimals == 0) fixed += '.';
  fixed.append(static_cast<std::size_t>(5 - decimals), '0');
  return fixed;
}

}  // namespace

std::uint32_t TextHash31(std::string_view text) {
  if (text.empty()) return 0;
  std::uint32_t h = static_cast<unsigned char>(text[0]);
  for (std::size_t i = 1; i < text.size(); ++i) h = h * 31 + static_cast<unsigned char>(text[i]);
  return h & 0x07FFFFFFu;
}

std::uint16_t TextWordSum16(std::string_view text) {
  if (text.empty()) return 0;
  const auto length = static_cast<std::uint32_t>(text.size());
  // The byte at offset i of the length field followed by the text.
  const auto byteAt = [&](std::size_t i) -> std::uint32_t {
    return i < 4 ? (length >> (8 * i)) & 0xFF : static_cast<unsigned char>(text[i - 4]);
  };
  const std::size_t words = (text.size() - 1) / 4 + 1;
  std::uint32_t sum = 0;
  for (std::size_t w = 0; w < words; ++w) {
    const std::size_t start = text.size() - 4 * w;  // the word ends at the last byte, then 4 bytes earlier each
    sum += byteAt(start) | byteAt(start + 1) << 8 | byteAt(start + 2) << 16 | byteAt(start + 3) << 24;
  }
  return static_cast<std::uint16_t>((sum ^ (sum >> 16)) & 0xFFFF);
}

std::string MakeCacheKey(std::string_view path, TDateTime fileDate) {
  std::string date;
  if (fileDate != 0) {
    const std::string fixed = FixedTenDigits(fileDate);
    for (std::size_t i = 2; i < fixed.size(); ++i)
      if (fixed[i] != '.') date += fixed[i];
  }
  return std::to_string(TextHash31(path)) + date + "F" + std::to_string(TextWordSum16(path));
}

}  // namespace kestrune
