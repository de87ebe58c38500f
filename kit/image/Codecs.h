// The per-format readers and writers behind ImageIo; not for use outside the layer. Writers are given
// non-empty bitmaps only.
#pragma once

#include "kit/image/ImageIo.h"

#include <cstdint>
#include <span>
#include <vector>

namespace kit::image::detail {

using Bytes = std::span<const std::uint8_t>;

// The coarsest JPEG scale denominator (1, 2, 4, 8) whose decoded size still covers the target.
int JpegScaleFor(int width, int height, int targetWidth, int targetHeight);
ImageInfo JpegInfo(Bytes bytes);
Image JpegRead(Bytes bytes, int targetWidth, int targetHeight);
std::vector<std::uint8_t> JpegWrite(const Bitmap& bitmap, int quality);

ImageInfo PngInfo(Bytes bytes);
Image PngRead(Bytes bytes);
std::vector<std::uint8_t> PngWrite(const Bitmap& bitmap);

// BMP, GIF, TIFF, ICO and CUR through the platform's imaging codecs.
ImageInfo WicInfo(Bytes bytes, FileFormat format);
Image WicRead(Bytes bytes, FileFormat format);
std::vector<std::uint8_t> WicWrite(const Bitmap& bitmap, FileFormat format);

// BMP: plain 24- and 32-bit files ourselves, everything else through WicRead.
ImageInfo BmpInfo(Bytes bytes);
Image BmpRead(Bytes bytes);

ImageInfo PcxInfo(Bytes bytes);
Image PcxRead(Bytes bytes);
std::vector<std::uint8_t> PcxWrite(const Bitmap& bitmap);

ImageInfo TgaInfo(Bytes bytes);
Image TgaRead(Bytes bytes);
std::vector<std::uint8_t> TgaWrite(const Bitmap& bitmap);

// A pixel with coverage alpha (0 transparent, 255 opaque) composed over white.
inline std::uint8_t OverWhite(std::uint8_t value, std::uint8_t alpha) noexcept {
  return static_cast<std::uint8_t>((value * alpha + 255 * (255 - alpha) + 127) / 255);
}

}  // namespace kit::image::detail
