// Bounds-checked little-endian reads from a byte span, for the layer's own header parsers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace kit::image::detail {

inline bool Has(std::span<const std::uint8_t> b, std::size_t offset, std::size_t n) noexcept {
  return offset <= b.size() && n <= b.size() - offset;
}
// Callers check Has() first.
inline std::uint16_t U16(std::span<const std::uint8_t> b, std::size_t offset) noexcept {
  return static_cast<std::uint16_t>(b[offset] | (b[offset + 1] << 8));
}
inline std::uint32_t U32(std::span<const std::uint8_t> b, std::size_t offset) noexcept {
  return static_cast<std::uint32_t>(b[offset]) | (static_cast<std::uint32_t>(b[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(b[offset + 2]) << 16) | (static_cast<std::uint32_t>(b[offset + 3]) << 24);
}
inline std::int32_t I32(std::span<const std::uint8_t> b, std::size_t offset) noexcept {
  return static_cast<std::int32_t>(U32(b, offset));
}

}  // namespace kit::image::detail
