// Small images and hand-made file bytes for the image layer's tests.
#pragma once

#include "kit/image/Bitmap.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

using Bytes = std::vector<std::uint8_t>;
using kit::image::Bgr;
using kit::image::Bitmap;

// Every pixel differs from its neighbours; few enough colours (< 256) for exact GIF round trips.
Bitmap Pattern(int width, int height);
// Soft gradients, which JPEG keeps closely.
Bitmap Smooth(int width, int height);
// The largest difference of any channel of any pixel; the bitmaps must have the same size.
int MaxDifference(const Bitmap& a, const Bitmap& b);

void Put16(Bytes& b, unsigned v);
void Put32(Bytes& b, std::uint32_t v);
void PutBig32(Bytes& b, std::uint32_t v);
void Set16(Bytes& b, std::size_t at, unsigned v);
void Set32(Bytes& b, std::size_t at, std::uint32_t v);

// A JPEG written straight through libjpeg, for colour spaces and modes our writer does not produce; samples
// are rows of `components` bytes a pixel in the given colour space.
// With scans, a progressive JPEG of exactly those scans.
Bytes Jpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples, bool progressive = false,
          const std::vector<jpeg_scan_info>& scans = {});

// PNG from raw, already filtered scan lines (each starting with its filter byte), compressed with zlib.
Bytes Png(std::uint32_t width, std::uint32_t height, int depth, int colourType, const Bytes& scanLines,
          bool interlaced = false, const std::vector<Bytes>& chunksBeforeData = {});
Bytes PngChunk(const char* type, const Bytes& data);

// GIF of one frame from palette indexes, LZW-coded without compression (a clear code keeps the code size).
Bytes Gif(int width, int height, int bits, const std::vector<Bgr>& palette, const Bytes& indices);

// Little-endian TIFF with one strip: tags width, length, bits per sample, compression, photometric, strip
// offset, samples per pixel, rows per strip and strip byte count.
Bytes Tiff(int width, int height, int bitsPerSample, int samples, int compression, const Bytes& strip);

// An icon (type 1) or cursor (type 2) of one 32-bit image with its mask; alpha 0 marks transparency.
Bytes Icon(int type, int width, int height, const std::vector<std::uint32_t>& bgraTopDown);

// A folder under the temporary folder, removed with its files at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  std::string Path(const std::string& name) const { return path_ + name; }

 private:
  std::string path_;  // ends in a backslash
};

Bytes ReadAll(const std::string& path);
void WriteAll(const std::string& path, const Bytes& bytes);

}  // namespace fixtures
