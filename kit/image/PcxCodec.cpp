// PCX, which the platform has no codec for: our own reader for the common layouts (1, 2, 4 and 8 bits in one
// plane, 1 bit in 2 to 4 planes, 8 bits in 3 or 4 planes) and a 24-bit run-length writer.
#include "kit/image/ByteReader.h"
#include "kit/image/Codecs.h"
#include "kit/image/ImageError.h"

#include <algorithm>
#include <array>

namespace kit::image::detail {
namespace {

// Length of the fixed PCX header; pixel data starts right after it, which is where LineReader
// begins reading.
constexpr std::size_t kHeader = 128;

// Every structural fault in a file becomes an ImageError of kind Corrupt, with the given reason
// after a common prefix.
[[noreturn]] void Damaged(const char* what) {
  throw ImageError(ImageErrorKind::Corrupt, std::string("The PCX image is damaged: ") + what);
}

struct Header {
  int width = 0;
  int height = 0;
  // bytesPerLine is also per plane, and it may be padded beyond the bytes the width needs.
  int bits = 0;    // per plane
  int planes = 0;
  std::size_t bytesPerLine = 0;
  bool runLength = false;
};

// Validates the header and returns its fields. Byte 0 must be 0x0A. Byte 2 is 0 for plain data, 1
// for run-length, and anything higher is rejected. The window fields at 4 to 10 are inclusive, so
// xMin 0 and xMax 639 give a width of 640. Layouts outside the supported list are reported as
// Unsupported rather than Corrupt.
Header Parse(Bytes b) {
  if (!Has(b, 0, kHeader) || b[0] != 0x0A) Damaged("no PCX header");
  Header h;
  h.runLength = b[2] == 1;
  if (b[2] > 1) Damaged("unknown encoding");
  h.bits = b[3];
  h.planes = b[65];
  const bool known = (h.planes == 1 && (h.bits == 1 || h.bits == 2 || h.bits == 4 || h.bits == 8)) ||
                     (h.bits == 1 && h.planes >= 2 && h.planes <= 4) || (h.bits == 8 && (h.planes == 3 || h.planes == 4));
  if (!known)
    throw ImageError(ImageErrorKind::Unsupported, "PCX images with " + std::to_string(h.bits) + " bits in " +
                                                      std::to_string(h.planes) + " planes are not supported");
  const int xMin = U16(b, 4), yMin = U16(b, 6), xMax = U16(b, 8), yMax = U16(b, 10);
  if (xMax < xMin || yMax < yMin) Damaged("bad image window");
  h.width = xMax - xMin + 1;
  h.height = yMax - yMin + 1;
  CheckDimensions(h.width, h.height);
  h.bytesPerLine = U16(b, 66);
  // Each plane's line must hold the width in whole bytes; for example, 10 pixels at 1 bit need (10
  // + 7) / 8 = 2 bytes.
  if (h.bytesPerLine < (static_cast<std::size_t>(h.width) * h.bits + 7) / 8) Damaged("lines shorter than the image");
  return h;
}

// Decodes one scan line (all planes) at a time; a run may go on into the next line, as some writers do.
class LineReader {
 public:
  // line_ holds one full scan line of every plane back to back: plane p occupies bytesPerLine
  // bytes starting at p * bytesPerLine.
  LineReader(Bytes b, const Header& h) : b_(b), h_(h), line_(h.bytesPerLine * h.planes) {}
  // Fills the whole line buffer and returns it; the pointer stays valid only until the next call.
  // run_ and value_ survive between calls, so a run that overflows this line carries on into the
  // next one.
  const std::uint8_t* Next() {
    for (std::size_t filled = 0; filled < line_.size();) {
      if (run_ == 0) {
        if (at_ >= b_.size()) Damaged("the pixel data is cut short");
        const std::uint8_t c = b_[at_++];
        // With run-length encoding, a byte whose top two bits are set is a count in its low six
        // bits, and the next byte is the value; 0xC5 0x20 gives five 0x20 bytes. A count of 0
        // yields nothing and the loop simply reads on.
        if (h_.runLength && (c & 0xC0) == 0xC0) {
          if (at_ >= b_.size()) Damaged("the pixel data is cut short");
          run_ = c & 0x3F;
          value_ = b_[at_++];
        } else {
          run_ = 1;
          value_ = c;
        }
      }
      // Takes only as much of the run as the line still needs; the rest stays in run_ for the next
      // call.
      const std::size_t n = std::min<std::size_t>(run_, line_.size() - filled);
      std::fill_n(line_.begin() + static_cast<std::ptrdiff_t>(filled), n, value_);
      filled += n;
      run_ -= n;
    }
    return line_.data();
  }

 private:
  Bytes b_;
  const Header& h_;
  std::vector<std::uint8_t> line_;
  std::size_t at_ = kHeader;
  std::size_t run_ = 0;
  std::uint8_t value_ = 0;
};

// One-bit single-plane images are black and white: entry 0 stays zero from value-initialisation
// and entry 1 is white. Eight-bit single-plane images use the trailing palette: the last 769
// bytes, a 0x0C marker followed by 768 RGB triples. Without it, a grey ramp is used. Every other
// layout takes the 16 RGB entries stored in header bytes 16 to 63.
std::array<Bgr, 256> PaletteOf(Bytes b, const Header& h) {
  std::array<Bgr, 256> p{};
  if (h.planes == 1 && h.bits == 1) {
    p[1] = {255, 255, 255};
  } else if (h.planes == 1 && h.bits == 8) {
    // The size test keeps the trailing palette from overlapping the header before the marker byte
    // is even looked at.
    const bool vga = b.size() >= kHeader + 769 && b[b.size() - 769] == 0x0C;
    for (int i = 0; i < 256; ++i) {
      const std::size_t at = b.size() - 768 + 3 * static_cast<std::size_t>(i);
      p[i] = vga ? Bgr{b[at + 2], b[at + 1], b[at]} : Bgr{static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i),
                                                           static_cast<std::uint8_t>(i)};
    }
  } else {
    for (int i = 0; i < 16; ++i) p[i] = {b[16 + 3 * i + 2], b[16 + 3 * i + 1], b[16 + 3 * i]};
  }
  return p;
}

// Run-length encodes n bytes. A count byte holds at most 63 in its six bits, so longer runs are
// split. A single byte of 0xC0 or above is written as a run of one so that it is not read as a
// count; for example, 0xC8 becomes 0xC1 0xC8.
void EncodeRuns(const std::uint8_t* data, std::size_t n, std::vector<std::uint8_t>& out) {
  for (std::size_t i = 0; i < n;) {
    std::size_t run = 1;
    while (i + run < n && run < 63 && data[i + run] == data[i]) ++run;
    if (run > 1 || (data[i] & 0xC0) == 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | run));
    out.push_back(data[i]);
    i += run;
  }
}

}  // namespace

ImageInfo PcxInfo(Bytes bytes) {
  const Header h = Parse(bytes);
  // Bits per pixel is bits times planes, so 8 bits in 3 planes is reported as 24.
  return {FileFormat::Pcx, h.width, h.height, h.bits * h.planes, 1};
}

Image PcxRead(Bytes bytes) {
  const Header h = Parse(bytes);
  Image image{Bitmap(h.width, h.height), {FileFormat::Pcx, h.width, h.height, h.bits * h.planes, 1}};
  const std::array<Bgr, 256> palette = PaletteOf(bytes, h);
  LineReader lines(bytes, h);
  const std::size_t bpl = h.bytesPerLine;
  for (int y = 0; y < h.height; ++y) {
    const std::uint8_t* line = lines.Next();
    for (int x = 0; x < h.width; ++x) {
      // The first three planes are red, green and blue, placed into Bgr order; a fourth plane is
      // ignored.
      if (h.bits == 8 && h.planes >= 3) {
        image.bitmap.SetPixel(x, y, {line[2 * bpl + x], line[bpl + x], line[x]});
        continue;
      }
      int index = 0;
      if (h.planes == 1) {
        const std::size_t bit = static_cast<std::size_t>(x) * h.bits;
        // Packed pixels are stored most significant bit first. For example, with 4 bits and x = 3,
        // bit 12 lands in byte 1 with a shift of 8 - 4 - 4 = 0, giving its low nibble.
        index = (line[bit / 8] >> (8 - h.bits - bit % 8)) & ((1 << h.bits) - 1);
      } else {
        // In planar images, plane p supplies bit p of the palette index, so four one-bit planes
        // address 16 colours.
        for (int p = 0; p < h.planes; ++p) index |= ((line[p * bpl + x / 8] >> (7 - x % 8)) & 1) << p;
      }
      image.bitmap.SetPixel(x, y, palette[index]);
    }
  }
  return image;
}

std::vector<std::uint8_t> PcxWrite(const Bitmap& bitmap) {
  if (bitmap.Width() > 0xFFFF || bitmap.Height() > 0xFFFF)
    throw ImageError(ImageErrorKind::TooLarge, "The image is too large for a PCX file");
  // Lines are rounded up to an even byte count, so a width of 5 gives 6. The padding byte stays 0
  // because plane is zeroed once and only its first Width() bytes are overwritten.
  const std::size_t bpl = (static_cast<std::size_t>(bitmap.Width()) + 1) & ~std::size_t{1};
  std::vector<std::uint8_t> out(kHeader, 0);
  const auto put16 = [&out](std::size_t at, unsigned v) {
    out[at] = static_cast<std::uint8_t>(v);
    out[at + 1] = static_cast<std::uint8_t>(v >> 8);
  };
  // Header fields: version 5, run-length encoding, 8 bits per plane, and a window from 0,0 to
  // width-1,height-1, at 72 dots per inch. These are followed by 3 planes, the padded line length
  // and a palette-info value of 1.
  out[0] = 0x0A;
  out[1] = 5;
  out[2] = 1;
  out[3] = 8;
  put16(8, static_cast<unsigned>(bitmap.Width() - 1));
  put16(10, static_cast<unsigned>(bitmap.Height() - 1));
  put16(12, 72);
  put16(14, 72);
  out[65] = 3;
  put16(66, static_cast<unsigned>(bpl));
  put16(68, 1);
  std::vector<std::uint8_t> plane(bpl, 0);
  for (int y = 0; y < bitmap.Height(); ++y) {
    const std::uint8_t* row = bitmap.Row(y);
    // Rows are blue-green-red, so channel 2 is red and is written first.
    for (int channel = 2; channel >= 0; --channel) {  // red, green, blue planes
      for (int x = 0; x < bitmap.Width(); ++x) plane[x] = row[3 * x + channel];
      EncodeRuns(plane.data(), bpl, out);
    }
  }
  return out;
}

}  // namespace kit::image::detail
