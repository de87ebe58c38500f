// The dimension check that stands before every pixel allocation of the image layer.
#include "kit/image/ImageError.h"

namespace kit::image {

void CheckDimensions(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1)
    throw ImageError(ImageErrorKind::Corrupt,
                     "The image claims an empty size (" + std::to_string(width) + " x " + std::to_string(height) + ")");
  if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    throw ImageError(ImageErrorKind::TooLarge, "The image is too large (" + std::to_string(width) + " x " +
                                                   std::to_string(height) + " pixels)");
}

}  // namespace kit::image
