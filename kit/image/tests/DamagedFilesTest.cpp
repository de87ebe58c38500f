// Damaged, truncated and oversized files of every format: each gives an ImageError, never a crash, and a
// claimed size over the limits is refused before anything is allocated for it.
#include "kit/image/ImageError.h"
#include "kit/image/ImageIo.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

using namespace kit::image;
using fixtures::Bytes;

struct Sample {
  const char* name;
  FileFormat format;
  Bytes bytes;
};

std::vector<Sample> Samples() {
  std::vector<std::uint32_t> icon(16 * 16);
  // Multiplying the index by 997 gives each of the 256 pixels a different opaque colour, since 997
  // x 255 still fits in 24 bits.
  for (size_t i = 0; i < icon.size(); ++i) icon[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 997);
  const Bitmap picture = fixtures::Pattern(40, 30);
  std::vector<Bgr> palette;
  for (int i = 0; i < 16; ++i) palette.push_back({static_cast<std::uint8_t>(i * 16), 0, 0});
  // The hand-made GIF cycles through the 16 palette entries, so every entry is used.
  Bytes indices(40 * 30);
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<std::uint8_t>(i % 16);
  Bytes rgb(120 * 90 * 3);
  for (size_t i = 0; i < rgb.size(); ++i) rgb[i] = static_cast<std::uint8_t>(i * 7 + i / 360);
  // Each sample must read whole before it is damaged, so every failure below is tested against a
  // file that was valid. The ICO and CUR samples differ only in the type word passed, 1 or 2.
  return {
      {"jpeg", FileFormat::Jpeg, EncodeImage(fixtures::Pattern(120, 90), FileFormat::Jpeg)},  // mostly pixel data
      {"jpeg, progressive", FileFormat::Jpeg, fixtures::Jpeg(120, 90, 3, JCS_RGB, rgb, true)},
      {"png", FileFormat::Png, EncodeImage(picture, FileFormat::Png)},
      {"bmp", FileFormat::Bmp, EncodeImage(picture, FileFormat::Bmp)},
      {"gif", FileFormat::Gif, EncodeImage(picture, FileFormat::Gif)},
      {"gif, hand-made", FileFormat::Gif, fixtures::Gif(40, 30, 4, palette, indices)},
      {"tiff", FileFormat::Tiff, EncodeImage(picture, FileFormat::Tiff)},
      {"tiff, hand-made", FileFormat::Tiff, fixtures::Tiff(40, 30, 8, 1, 1, Bytes(40 * 30, 0x77))},
      {"ico", FileFormat::Ico, fixtures::Icon(1, 16, 16, icon)},
      {"cur", FileFormat::Cur, fixtures::Icon(2, 16, 16, icon)},
      {"pcx", FileFormat::Pcx, EncodeImage(picture, FileFormat::Pcx)},
      {"tga", FileFormat::Tga, EncodeImage(picture, FileFormat::Tga)},
  };
}

// Reads the bytes; true when they gave an image, false when an ImageError. Anything else fails the test.
bool Reads(const Bytes& bytes, FileFormat format) {
  try {
    ReadImage(bytes, format);
    return true;
  } catch (const ImageError&) {
    return false;
  }
}

TEST(DamagedFiles, TruncatedFilesAreErrors) {
  for (const Sample& s : Samples()) {
    ASSERT_TRUE(Reads(s.bytes, s.format)) << s.name;
    const size_t n = s.bytes.size();
    // For a 120-byte file the cuts are at 0, 1, 10, 40 and 80 bytes. Each must be an ImageError,
    // so a reader that silently fills in missing data fails here.
    for (size_t cut : {size_t{0}, size_t{1}, size_t{10}, n / 3, n * 2 / 3}) {
      const Bytes part(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(cut));
      EXPECT_FALSE(Reads(part, s.format)) << s.name << " cut to " << cut << " of " << n << " bytes";
    }
    Reads(Bytes(s.bytes.begin(), s.bytes.end() - 1), s.format);  // either way, but no crash
  }
  // A JPEG that lacks only its end marker has lost no pixels.
  const Bytes jpeg = Samples()[0].bytes;
  EXPECT_TRUE(Reads(Bytes(jpeg.begin(), jpeg.end() - 2), FileFormat::Jpeg));
}

// The bytes with those at offset replaced.
Bytes Patched(Bytes b, size_t offset, const Bytes& with) {
  // The offset plus the length of the patch must lie within the bytes.
  std::memcpy(b.data() + offset, with.data(), with.size());
  return b;
}

size_t Find(const Bytes& b, const Bytes& what) {
  // This gives the offset of the first match, or the size of b when there is none.
  return static_cast<size_t>(std::search(b.begin(), b.end(), what.begin(), what.end()) - b.begin());
}

// This builds a minimal PNG: the signature, an IHDR of the given size with depth 8 and colour type
// 2, then 16 zero bytes of IDAT and IEND. Only the claimed size should decide whether it is
// refused as too large.
Bytes PngWithSize(std::uint32_t width, std::uint32_t height) {
  Bytes ihdr;
  fixtures::PutBig32(ihdr, width);
  fixtures::PutBig32(ihdr, height);
  ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const Bytes chunk = fixtures::PngChunk("IHDR", ihdr);
  png.insert(png.end(), chunk.begin(), chunk.end());
  const Bytes data = fixtures::PngChunk("IDAT", Bytes(16, 0));
  png.insert(png.end(), data.begin(), data.end());
  const Bytes end = fixtures::PngChunk("IEND", {});
  png.insert(png.end(), end.begin(), end.end());
  return png;
}

TEST(DamagedFiles, DamagedHeadersAndOversizedClaims) {
  const std::vector<Sample> samples = Samples();
  const auto sample = [&](const char* name) {
    for (const Sample& s : samples)
      if (std::strcmp(s.name, name) == 0) return s.bytes;
    throw std::logic_error(name);
  };
  const Bytes jpeg = sample("jpeg");
  // After the frame marker come the length, the precision, then the height and width as big-endian
  // words at offsets 5 and 7. Writing 0xC350 twice claims 50000 x 50000.
  const size_t sof = Find(jpeg, {0xFF, 0xC0});
  const Bytes gif = sample("gif, hand-made");
  // The image descriptor begins with 0x2C and a zero left and top. Its width and height are the
  // little-endian words at offsets 5 and 7, where GifBits reads them.
  const size_t frame = Find(gif, {0x2C, 0, 0, 0, 0});
  const Bytes ico = sample("ico");
  struct Case {
    const char* name;
    FileFormat format;
    Bytes bytes;
    ImageErrorKind kind;
  };
  // 29 is the PNG's IHDR checksum, after the 8-byte signature and 21 bytes of chunk. BMP keeps its
  // width at 18 and its header size at 14. The icon's entry holds the image offset at 18, and its
  // one image starts at 22. PCX keeps its right edge at 8, planes at 65 and bytes per line at 66.
  // TGA keeps its colour-map type at 1, type at 2, map length and entry size at 5 to 7, and width
  // at 12. 0x9C40 is 40000.
  const Case cases[] = {
      {"jpeg claiming 50000 x 50000", FileFormat::Jpeg, Patched(jpeg, sof + 5, {0xC3, 0x50, 0xC3, 0x50}),
       ImageErrorKind::TooLarge},
      {"jpeg without its frame header", FileFormat::Jpeg, Patched(jpeg, sof, Bytes(12, 0x12)), ImageErrorKind::Corrupt},
      {"jpeg, not a jpeg", FileFormat::Jpeg, sample("png"), ImageErrorKind::Corrupt},
      {"png claiming 40000 x 10", FileFormat::Png, PngWithSize(40000, 10), ImageErrorKind::TooLarge},
      {"png claiming 20000 x 20000", FileFormat::Png, PngWithSize(20000, 20000), ImageErrorKind::TooLarge},
      {"png with a bad header checksum", FileFormat::Png, Patched(sample("png"), 29, {0, 0, 0, 0}),
       ImageErrorKind::Corrupt},
      {"png without its signature", FileFormat::Png, Patched(sample("png"), 1, {'X'}), ImageErrorKind::Corrupt},
      {"bmp claiming 40000 wide", FileFormat::Bmp, Patched(sample("bmp"), 18, {0x40, 0x9C, 0, 0}),
       ImageErrorKind::TooLarge},
      {"bmp with a bad header size", FileFormat::Bmp, Patched(sample("bmp"), 14, {7, 0, 0, 0}), ImageErrorKind::Corrupt},
      {"bmp, not a bmp", FileFormat::Bmp, sample("tga"), ImageErrorKind::Corrupt},
      {"gif frame claiming 65535 x 65535", FileFormat::Gif, Patched(gif, frame + 5, {0xFF, 0xFF, 0xFF, 0xFF}),
       ImageErrorKind::TooLarge},
      {"gif screen claiming 65535 x 65535", FileFormat::Gif, Patched(gif, 6, {0xFF, 0xFF, 0xFF, 0xFF}),
       ImageErrorKind::TooLarge},
      {"gif without its signature", FileFormat::Gif, Patched(gif, 0, {'X'}), ImageErrorKind::Corrupt},
      {"tiff claiming 40000 wide", FileFormat::Tiff, fixtures::Tiff(40000, 1, 8, 1, 1, Bytes(64, 0)),
       ImageErrorKind::TooLarge},
      {"tiff without its byte order", FileFormat::Tiff, Patched(sample("tiff"), 0, {'X', 'X'}), ImageErrorKind::Corrupt},
      {"ico image claiming 40000 wide", FileFormat::Ico, Patched(ico, 22 + 4, {0x40, 0x9C, 0, 0}),
       ImageErrorKind::TooLarge},
      {"ico with its image outside the file", FileFormat::Ico, Patched(ico, 18, {0xFF, 0xFF, 0, 0}),
       ImageErrorKind::Corrupt},
      {"pcx claiming 40000 wide", FileFormat::Pcx, Patched(sample("pcx"), 8, {0x40, 0x9C}), ImageErrorKind::TooLarge},
      {"pcx with lines shorter than the image", FileFormat::Pcx, Patched(sample("pcx"), 66, {1, 0}),
       ImageErrorKind::Corrupt},
      {"pcx with 7 planes", FileFormat::Pcx, Patched(sample("pcx"), 65, {7}), ImageErrorKind::Unsupported},
      {"tga claiming 40000 wide", FileFormat::Tga, Patched(sample("tga"), 12, {0x40, 0x9C}), ImageErrorKind::TooLarge},
      {"tga of type 5", FileFormat::Tga, Patched(sample("tga"), 2, {5}), ImageErrorKind::Unsupported},
      {"tga with a colour map past its end", FileFormat::Tga, Patched(Patched(sample("tga"), 1, {1}), 5, {0xFF, 0xFF, 24}),
       ImageErrorKind::Corrupt},
  };
  for (const Case& c : cases) {
    // Each case must fail with the same kind both when only the header is read and when the whole
    // image is read, so the size checks must run on the header-only path too.
    for (bool headerOnly : {false, true}) {
      try {
        if (headerOnly)
          ReadImageInfo(c.bytes, c.format);
        else
          ReadImage(c.bytes, c.format);
        ADD_FAILURE() << c.name << (headerOnly ? " (header)" : "") << " was read";
      } catch (const ImageError& e) {
        EXPECT_EQ(e.kind(), c.kind) << c.name << (headerOnly ? " (header)" : "") << ": " << e.what();
      }
    }
  }
}

TEST(DamagedFiles, AJpegWithTooManyScansIsRefused) {
  // Each scan is a pass over the whole image; a valid file may still hold far more than any encoder writes.
  std::vector<jpeg_scan_info> scans = {{1, {0}, 0, 0, 0, 0}};
  for (int k = 1; k < 64; ++k) {
    scans.push_back({1, {0}, k, k, 0, 10});
    for (int bit = 10; bit > 0; --bit) scans.push_back({1, {0}, k, k, bit, bit - 1});
  }
  const Bytes many = fixtures::Jpeg(8, 8, 1, JCS_GRAYSCALE, Bytes(64, 90), true, scans);
  try {
    ReadImage(many, FileFormat::Jpeg);
    ADD_FAILURE() << scans.size() << " scans were decoded";
  } catch (const ImageError& e) {
    // Only the message marks this refusal, so its wording is part of what is checked.
    EXPECT_NE(std::string(e.what()).find("too many scans"), std::string::npos) << e.what();
  }
  scans.resize(400);  // fewer scans of the same kind are decoded
  EXPECT_TRUE(Reads(fixtures::Jpeg(8, 8, 1, JCS_GRAYSCALE, Bytes(64, 90), true, scans), FileFormat::Jpeg));
}

TEST(DamagedFiles, RandomDamageNeverEndsTheProcess) {
  std::uint32_t seed = 12345;
  // A fixed seed makes the damage the same on every run. The generator is linear congruential, and
  // only its upper 24 bits are used.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 8; };
  for (const Sample& s : Samples()) {
    for (int round = 0; round < 40; ++round) {
      Bytes damaged = s.bytes;
      // Each of the 40 rounds overwrites 4 bytes of a fresh copy of the sample. The outcome is
      // ignored: the test passes when nothing but an ImageError escapes and the process survives.
      for (int k = 0; k < 4; ++k) damaged[next() % damaged.size()] = static_cast<std::uint8_t>(next());
      Reads(damaged, s.format);
      try {
        ReadImageInfo(damaged, s.format);
      } catch (const ImageError&) {
      }
    }
  }
}

}  // namespace
