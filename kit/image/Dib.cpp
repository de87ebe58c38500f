// Packed DIBs and .bmp files: the plain 24/32-bit layouts read and written here, all others handed to the
// platform's BMP codec.
#include "kit/image/Dib.h"

#include "kit/image/ByteReader.h"
#include "kit/image/Codecs.h"
#include "kit/image/ImageError.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace kit::image {
namespace {

using detail::Bytes;
using detail::Has;
using detail::I32;
using detail::U16;
using detail::U32;

// 14 bytes is the size of BITMAPFILEHEADER, and 40 bytes is the size of BITMAPINFOHEADER.
constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;

[[noreturn]] void Damaged(const char* what) {
  throw ImageError(ImageErrorKind::Corrupt, std::string("The bitmap is damaged: ") + what);
}

struct DibLayout {
  std::uint32_t headerSize = 0;
  std::int64_t width = 0;
  std::int64_t height = 0;  // always positive; topDown says which row comes first
  bool topDown = false;
  int bits = 0;
  std::uint32_t compression = 0;
  std::size_t tableBytes = 0;  // colour table and bit-field masks after the header
  bool plain = false;          // uncompressed 24 or 32 bits: read here
};

DibLayout ParseHeader(Bytes dib) {
  DibLayout d;
  if (!Has(dib, 0, 4)) Damaged("no header");
  d.headerSize = U32(dib, 0);
  if (d.headerSize == 12) {  // the old core header: 16-bit sizes, 3-byte colour table entries
    if (!Has(dib, 0, 12)) Damaged("header cut short");
    d.width = U16(dib, 4);
    d.height = U16(dib, 6);
    d.bits = U16(dib, 10);
    // A core header's colour table has 2^bits entries of 3 bytes each.
    d.tableBytes = d.bits <= 8 ? (std::size_t{1} << d.bits) * 3 : 0;
    return d;
  }
  // The header size must cover at least the info header fields read below, must be at most 1024,
  // and must fit inside the data.
  if (d.headerSize < kInfoHeader || d.headerSize > 1024 || !Has(dib, 0, d.headerSize)) Damaged("bad header size");
  d.width = I32(dib, 4);
  const std::int64_t h = I32(dib, 8);
  d.topDown = h < 0;
  // Negating in 64 bits keeps the most negative 32-bit height from overflowing.
  d.height = h < 0 ? -h : h;
  d.bits = U16(dib, 14);
  d.compression = U32(dib, 16);
  const std::uint32_t used = U32(dib, 32);
  // Capping the colour count keeps tableBytes bounded for any header.
  if (used > 65536) Damaged("bad colour count");
  // With no count given, a palette image of 8 bits or fewer has the full 2^bits table of 4-byte
  // entries; for example, 8 bits gives 1024 bytes.
  d.tableBytes = (d.bits <= 8 && used == 0 ? (std::size_t{1} << std::min(d.bits, 8)) : used) * 4;
  // After a plain 40-byte header, three 4-byte bit-field masks follow it; larger headers hold the
  // masks inside them.
  if (d.compression == BI_BITFIELDS && d.headerSize == kInfoHeader) d.tableBytes += 12;
  // The plane count at offset 12 must be 1 for the pixels to be read here.
  d.plain = d.compression == BI_RGB && (d.bits == 24 || d.bits == 32) && U16(dib, 12) == 1;
  return d;
}

// Reads plain pixels that start `offset` bytes into the DIB.
Bitmap ReadPlain(Bytes dib, std::size_t offset, const DibLayout& d) {
  // This rejects zero, negative and oversized dimensions before anything is allocated.
  CheckDimensions(d.width, d.height);
  const std::size_t bytesPerPixel = static_cast<std::size_t>(d.bits / 8);
  // For example, width 5 at 32 bits is 20 bytes, already a multiple of 4; at 24 bits it is 15,
  // padded to 16.
  const std::size_t stride = (static_cast<std::size_t>(d.width) * bytesPerPixel + 3) & ~std::size_t{3};
  if (!Has(dib, offset, stride * static_cast<std::size_t>(d.height))) Damaged("pixel data cut short");
  Bitmap out(static_cast<int>(d.width), static_cast<int>(d.height));
  for (int y = 0; y < out.Height(); ++y) {
    // A bottom-up source stores the bottom row first, so target row 0 comes from the last source
    // row.
    const int sourceRow = d.topDown ? y : out.Height() - 1 - y;
    const std::uint8_t* s = dib.data() + offset + stride * static_cast<std::size_t>(sourceRow);
    std::uint8_t* t = out.Row(y);
    if (bytesPerPixel == 3) {
      std::memcpy(t, s, static_cast<std::size_t>(out.Width()) * 3);
    } else {
      // The fourth byte of each 32-bit pixel is dropped.
      for (int x = 0; x < out.Width(); ++x, s += 4, t += 3) {
        t[0] = s[0];
        t[1] = s[1];
        t[2] = s[2];
      }
    }
  }
  return out;
}

std::vector<std::uint8_t> FileHeader(std::size_t totalSize, std::size_t pixelOffset) {
  std::vector<std::uint8_t> h(kFileHeader, 0);
  h[0] = 'B';
  h[1] = 'M';
  // Writes v as four little-endian bytes.
  const auto put32 = [&h](std::size_t at, std::size_t v) {
    for (int i = 0; i < 4; ++i) h[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(2, totalSize);
  put32(10, pixelOffset);
  return h;
}

}  // namespace

std::vector<std::uint8_t> ToPackedDib(const Bitmap& bitmap) {
  BITMAPINFOHEADER h = bitmap.DibHeader();
  // DibHeader gives a negative, top-down height; a positive height declares the bottom-up rows
  // written below.
  h.biHeight = bitmap.Height();  // bottom-up
  std::vector<std::uint8_t> dib(kInfoHeader + h.biSizeImage);
  std::memcpy(dib.data(), &h, kInfoHeader);
  // Rows are written in reverse order. Each copy takes the whole stride, including the zero
  // padding the Bitmap keeps.
  for (int y = 0; y < bitmap.Height(); ++y)
    std::memcpy(dib.data() + kInfoHeader + bitmap.Stride() * static_cast<std::size_t>(bitmap.Height() - 1 - y),
                bitmap.Row(y), bitmap.Stride());
  return dib;
}

Bitmap FromPackedDib(std::span<const std::uint8_t> dib) {
  const DibLayout d = ParseHeader(dib);
  if (d.plain) return ReadPlain(dib, d.headerSize + d.tableBytes, d);
  // The platform codec is given a whole .bmp file: the new file header's pixel offset skips the
  // file header, the DIB header and the colour table.
  std::vector<std::uint8_t> file = FileHeader(kFileHeader + dib.size(), kFileHeader + d.headerSize + d.tableBytes);
  file.insert(file.end(), dib.begin(), dib.end());
  return detail::WicRead(file, FileFormat::Bmp).bitmap;
}

std::vector<std::uint8_t> EncodeBmp(const Bitmap& bitmap) {
  const std::vector<std::uint8_t> dib = ToPackedDib(bitmap);
  // There is no colour table, so the pixels start right after the two headers, at byte 54.
  std::vector<std::uint8_t> file = FileHeader(kFileHeader + dib.size(), kFileHeader + kInfoHeader);
  file.insert(file.end(), dib.begin(), dib.end());
  return file;
}

namespace detail {

ImageInfo BmpInfo(Bytes bytes) {
  // The file header must be complete and begin with "BM" before the DIB header is parsed.
  if (!Has(bytes, 0, kFileHeader) || bytes[0] != 'B' || bytes[1] != 'M') Damaged("not a bitmap file");
  const DibLayout d = ParseHeader(bytes.subspan(kFileHeader));
  CheckDimensions(d.width, d.height);
  return {FileFormat::Bmp, static_cast<int>(d.width), static_cast<int>(d.height), d.bits, 1};
}

Image BmpRead(Bytes bytes) {
  const ImageInfo info = BmpInfo(bytes);
  const Bytes dib = bytes.subspan(kFileHeader);
  const DibLayout d = ParseHeader(dib);
  // Other layouts go to the platform codec with the whole file, including its own pixel offset.
  if (!d.plain) return {WicRead(bytes, FileFormat::Bmp).bitmap, info};
  // The pixel offset at byte 10 counts from the file's start; ReadPlain counts from the DIB
  // header, hence the subtraction of kFileHeader.
  const std::uint32_t offset = U32(bytes, 10);
  if (offset < kFileHeader + d.headerSize) Damaged("pixel data overlaps the header");
  return {ReadPlain(dib, offset - kFileHeader, d), info};
}

}  // namespace detail
}  // namespace kit::image
