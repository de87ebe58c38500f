// The one exception of the image layer, and the size limits every decoder checks before it allocates.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace kit::image {

enum class ImageErrorKind {
  Io,           // the file could not be read or written
  Corrupt,      // damaged or truncated data, or not the format it was read as
  TooLarge,     // the image claims dimensions over the limits below
  Unsupported,  // a format, or a variant of one, that this layer does not read or write
};

class ImageError : public std::runtime_error {
 public:
  ImageError(ImageErrorKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  ImageErrorKind kind() const noexcept { return kind_; }

 private:
  ImageErrorKind kind_;
};

// Far above any photograph this program meets, and small enough that the 24-bit pixels of the largest
// allowed image (300 MB) can still be had by a 32-bit process.
inline constexpr std::int64_t kMaxImageSide = 32767;
inline constexpr std::int64_t kMaxImagePixels = 100'000'000;

// Throws ImageError(TooLarge) for a claimed size over the limits, ImageError(Corrupt) for one below 1.
void CheckDimensions(std::int64_t width, std::int64_t height);

}  // namespace kit::image
