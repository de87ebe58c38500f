// TGA, which the platform has no codec for: our own reader (colour-mapped, true-colour and grey images,
// plain or run-length, any origin corner) and an uncompressed 24-bit writer with the version 2 footer.
#include "kit/image/ByteReader.h"
#include "kit/image/Codecs.h"
#include "kit/image/ImageError.h"

#include <array>
#include <cstring>

namespace kit::image::detail {
namespace {

// Length of the fixed TGA header; an optional ID field of b[0] bytes follows, then the colour map.
constexpr std::size_t kHeader = 18;
// sizeof includes the terminating zero byte, which the footer needs, so the 8 zero bytes and this
// string make the 26-byte footer.
constexpr char kSignature[] = "TRUEVISION-XFILE.";

[[noreturn]] void Damaged(const char* what) {
  throw ImageError(ImageErrorKind::Corrupt, std::string("The TGA image is damaged: ") + what);
}

struct Header {
  int type = 0;
  int width = 0;
  int height = 0;
  int depth = 0;  // bits per stored pixel (an index in colour-mapped images)
  bool topDown = false;
  bool rightToLeft = false;
  bool alpha = false;  // 32-bit pixels whose fourth byte is coverage
  int mapFirst = 0;
  int mapLength = 0;
  int mapDepth = 0;
  std::size_t mapAt = 0;
  std::size_t pixelsAt = 0;
};

Header Parse(Bytes b) {
  if (!Has(b, 0, kHeader)) Damaged("no TGA header");
  Header h;
  h.type = b[2];
  // Bit 3 marks the run-length form; for example, 10 & ~8 gives 2. Type 0 and type 8 both reduce
  // to 0 and are rejected.
  const int base = h.type & ~8;  // 9, 10 and 11 are the run-length forms of 1, 2 and 3
  if (base < 1 || base > 3)
    throw ImageError(ImageErrorKind::Unsupported, "TGA image type " + std::to_string(h.type) + " is not supported");
  h.width = U16(b, 12);
  h.height = U16(b, 14);
  h.depth = b[16];
  const std::uint8_t descriptor = b[17];
  h.topDown = (descriptor & 0x20) != 0;
  h.rightToLeft = (descriptor & 0x10) != 0;
  // A 32-bit pixel is treated as having coverage only when the descriptor's low four bits say it
  // carries 8 attribute bits.
  h.alpha = h.depth == 32 && (descriptor & 0x0F) == 8;
  const bool depthOk = base == 1 ? h.depth == 8
                       : base == 2 ? (h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32)
                                   : h.depth == 8;
  if (!depthOk)
    throw ImageError(ImageErrorKind::Unsupported, "TGA images of " + std::to_string(h.depth) + " bits are not supported");
  CheckDimensions(h.width, h.height);
  h.mapAt = kHeader + b[0];
  std::size_t mapBytes = 0;
  // A map type of 1 means a map is present. Its size is the entry count times whole bytes per
  // entry; 256 entries at 24 bits take 768 bytes, and 15-bit entries take 2 bytes. A map in a
  // true-colour or grey image is skipped over.
  if (b[1] == 1) {
    h.mapFirst = U16(b, 3);
    h.mapLength = U16(b, 5);
    h.mapDepth = b[7];
    if (h.mapDepth != 15 && h.mapDepth != 16 && h.mapDepth != 24 && h.mapDepth != 32) Damaged("bad colour map depth");
    mapBytes = static_cast<std::size_t>(h.mapLength) * ((h.mapDepth + 7) / 8);
  } else if (base == 1) {
    Damaged("a colour-mapped image without a colour map");
  }
  h.pixelsAt = h.mapAt + mapBytes;
  if (!Has(b, h.mapAt, mapBytes)) Damaged("the colour map is cut short");
  return h;
}

// Sixteen-bit pixels are little-endian 5-5-5 with blue in the low bits, and the top bit is
// ignored. five widens 5 bits to 8 by repeating the high bits: 31 becomes 255 and 16 becomes 132.
// Eight-bit values are grey. Thirty-two-bit pixels with coverage go through OverWhite; otherwise
// the fourth byte is dropped.
Bgr ColourOf(const std::uint8_t* p, int depth, bool alpha) {
  switch (depth) {
    case 15:
    case 16: {
      const unsigned v = p[0] | (p[1] << 8);
      const auto five = [](unsigned x) { return static_cast<std::uint8_t>((x << 3) | (x >> 2)); };
      return {five(v & 31), five((v >> 5) & 31), five((v >> 10) & 31)};
    }
    case 8: return {p[0], p[0], p[0]};
    case 32:
      if (alpha) return {OverWhite(p[0], p[3]), OverWhite(p[1], p[3]), OverWhite(p[2], p[3])};
      [[fallthrough]];
    default: return {p[0], p[1], p[2]};
  }
}

}  // namespace

ImageInfo TgaInfo(Bytes bytes) {
  const Header h = Parse(bytes);
  // Fifteen-bit images are reported as 16 bits per pixel, the size each pixel takes in the file.
  return {FileFormat::Tga, h.width, h.height, h.depth == 15 ? 16 : h.depth, 1};
}

Image TgaRead(Bytes b) {
  const Header h = Parse(b);
  Image image{Bitmap(h.width, h.height), TgaInfo(b)};
  // Whole bytes per stored pixel: 15 and 16 bits take 2, 24 takes 3 and 32 takes 4.
  const std::size_t size = static_cast<std::size_t>((h.depth + 7) / 8);
  const bool mapped = (h.type & ~8) == 1;
  // Map entries are decoded once up front; 32-bit entries are always treated as carrying coverage.
  std::vector<Bgr> map(static_cast<std::size_t>(h.mapLength));
  for (int i = 0; i < h.mapLength; ++i)
    map[i] = ColourOf(b.data() + h.mapAt + static_cast<std::size_t>(i) * ((h.mapDepth + 7) / 8), h.mapDepth,
                      h.mapDepth == 32);
  const auto colour = [&](const std::uint8_t* p) -> Bgr {
    if (!mapped) return ColourOf(p, h.depth, h.alpha);
    // Stored indexes count from mapFirst; any index that falls outside the map makes the file
    // Corrupt.
    const int index = p[0] - h.mapFirst;
    if (index < 0 || index >= h.mapLength) Damaged("a colour index outside the colour map");
    return map[index];
  };

  const bool runLength = h.type >= 9;
  std::size_t at = h.pixelsAt;
  // Packet state lives outside the row loop, so a packet may run across the end of a line.
  std::size_t repeat = 0, literal = 0;  // pixels left in the current packet
  const std::uint8_t* repeated = nullptr;
  for (int row = 0; row < h.height; ++row) {
    // Without the top-down bit, the first stored row is the bottom one, so it goes to the last
    // bitmap row.
    const int y = h.topDown ? row : h.height - 1 - row;
    for (int column = 0; column < h.width; ++column) {
      const int x = h.rightToLeft ? h.width - 1 - column : column;
      const std::uint8_t* p;
      if (runLength && repeat == 0 && literal == 0) {
        if (!Has(b, at, 1)) Damaged("the pixel data is cut short");
        const std::uint8_t packet = b[at++];
        // A packet with the high bit set holds one pixel repeated (low seven bits + 1) times; 0x83
        // gives 4 copies. Otherwise it announces that many raw pixels, each read in turn.
        if (packet & 0x80) {
          if (!Has(b, at, size)) Damaged("the pixel data is cut short");
          repeated = b.data() + at;
          at += size;
          repeat = (packet & 0x7F) + 1u;
        } else {
          literal = (packet & 0x7F) + 1u;
        }
      }
      if (repeat > 0) {
        p = repeated;
        --repeat;
      } else {
        if (!Has(b, at, size)) Damaged("the pixel data is cut short");
        p = b.data() + at;
        at += size;
        if (literal > 0) --literal;
      }
      image.bitmap.SetPixel(x, y, colour(p));
    }
  }
  return image;
}

std::vector<std::uint8_t> TgaWrite(const Bitmap& bitmap) {
  if (bitmap.Width() > 0xFFFF || bitmap.Height() > 0xFFFF)
    throw ImageError(ImageErrorKind::TooLarge, "The image is too large for a TGA file");
  const std::size_t rowBytes = static_cast<std::size_t>(bitmap.Width()) * 3;
  std::vector<std::uint8_t> out(kHeader, 0);
  // Room for the header, every pixel row and the 26-byte footer, so the appends below do not
  // reallocate.
  out.reserve(kHeader + rowBytes * bitmap.Height() + 26);
  // Type 2 is uncompressed true colour. The descriptor stays 0, meaning bottom-up rows, so the
  // loop below writes the last bitmap row first. Bitmap rows are already blue-green-red, as 24-bit
  // TGA pixels are stored.
  out[2] = 2;
  out[12] = static_cast<std::uint8_t>(bitmap.Width());
  out[13] = static_cast<std::uint8_t>(bitmap.Width() >> 8);
  out[14] = static_cast<std::uint8_t>(bitmap.Height());
  out[15] = static_cast<std::uint8_t>(bitmap.Height() >> 8);
  out[16] = 24;
  for (int y = bitmap.Height() - 1; y >= 0; --y) out.insert(out.end(), bitmap.Row(y), bitmap.Row(y) + rowBytes);
  out.insert(out.end(), 8, 0);  // no extension area, no developer directory
  out.insert(out.end(), kSignature, kSignature + sizeof kSignature);
  return out;
}

}  // namespace kit::image::detail
