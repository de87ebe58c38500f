// The image layer's share of making a thumbnail: each JPEG file of a folder read and decoded at the scale
// that covers a 90 x 75 box, resampled with the layer's filter to fit the box, and encoded as the BMP file
// image a thumbnail cache stores. Usage: layer_thumbnail FOLDER [PASSES]
#include "PhotoBench.h"

#include "kit/image/Dib.h"
#include "kit/image/ImageError.h"
#include "kit/image/ImageIo.h"
#include "kit/image/Resample.h"

#include <algorithm>

namespace {

constexpr int kBoxWidth = 90, kBoxHeight = 75;

bool MakeThumbnail(const std::string& path) {
  using namespace kit::image;
  try {
    const Image image = ReadImageFile(path, FileFormat::Jpeg, {kBoxWidth, kBoxHeight});
    const Bitmap& b = image.bitmap;
    // Fit inside the box, keeping the proportions.
    const bool wide = static_cast<double>(b.Width()) / kBoxWidth > static_cast<double>(b.Height()) / kBoxHeight;
    const int width = wide ? kBoxWidth : std::max(1, b.Width() * kBoxHeight / b.Height());
    const int height = wide ? std::max(1, b.Height() * kBoxWidth / b.Width()) : kBoxHeight;
    const std::vector<std::uint8_t> bmp = EncodeBmp(Resample(b, width, height, ResampleFilter::Lanczos3));
    return !bmp.empty();
  } catch (const ImageError&) {
    return false;
  }
}

}  // namespace

int main() { return bench::Run("layer_thumbnail", "kit/image, read, scaled decode, Lanczos-3 to 90 x 75, BMP encode", MakeThumbnail); }
