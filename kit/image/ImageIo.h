// Reading and writing image files: each format by its own reader and writer, JPEG decoded at a reduced
// scale on request. Every failure is an ImageError; no input, however damaged, ends the process.
#pragma once

#include "kit/image/Bitmap.h"
#include "kit/image/FileFormat.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kit::image {

// What a file says about its image, read without decoding pixels.
struct ImageInfo {
  FileFormat format = FileFormat::Unknown;
  int width = 0;         // of the stored image, whatever scale it was decoded at
  int height = 0;
  int bitsPerPixel = 0;  // bits per sample x samples per pixel as stored; 15 is given as 16
  int scale = 1;         // the JPEG decoding scale used (1, 2, 4 or 8); 1 for other formats
};

struct Image {
  Bitmap bitmap;
  ImageInfo info;
};

struct ReadOptions {
  // JPEG only: decode at the coarsest of 1/1, 1/2, 1/4 and 1/8 that still covers this size in both
  // directions; 0 or less in either direction decodes at full scale.
  int targetWidth = 0;
  int targetHeight = 0;
};

struct WriteOptions {
  int jpegQuality = 75;  // 1 to 100
};

// Reads the bytes as the given format (Unknown is not a format: ImageError Unsupported). Formats with
// transparency are composed over white. The readers are libjpeg-turbo (JPEG), libpng (PNG), the
// platform's codecs (BMP, GIF, TIFF, ICO and CUR) and our own (PCX, TGA, and 24/32-bit BMP).
Image ReadImage(std::span<const std::uint8_t> bytes, FileFormat format, const ReadOptions& options = {});
ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes, FileFormat format);

Image ReadImageFile(const std::string& path, FileFormat format, const ReadOptions& options = {});
ImageInfo ReadImageInfoFile(const std::string& path, FileFormat format);

// Encodes as JPEG, PNG, BMP (24-bit), GIF (colours reduced to 256 when there are more), TIFF, PCX or TGA
// (all 24-bit); ICO, CUR and the metafiles give ImageError Unsupported.
std::vector<std::uint8_t> EncodeImage(const Bitmap& bitmap, FileFormat format, const WriteOptions& options = {});

// Encodes, then writes through a temporary file that replaces the target only when complete, so a failure
// leaves an existing file as it was.
void WriteImageFile(const std::string& path, const Bitmap& bitmap, FileFormat format,
                    const WriteOptions& options = {});

// The largest file the readers accept (checked before reading it into memory).
inline constexpr std::uint64_t kMaxImageFileBytes = 512ull << 20;

}  // namespace kit::image
