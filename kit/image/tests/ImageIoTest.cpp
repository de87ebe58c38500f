// Reading and writing every format: round trips of our writers, variants made by hand, JPEG's scaled
// decoding, files on disk, and what the platform's codecs do under this system.
#include "kit/image/ImageError.h"
#include "kit/image/ImageIo.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace kit::image;
using fixtures::Bytes;

// Bgr's members run blue, green, red, so kRed is {0, 0, 255}.
const Bgr kRed{0, 0, 255}, kGreen{0, 255, 0}, kBlue{255, 0, 0}, kWhite{255, 255, 255}, kBlack{0, 0, 0};

// KindOf runs f and returns the kind of the ImageError it throws. If f returns normally, the test
// is marked failed, and Io is returned only so that a value exists. Other exception types pass
// through.
ImageErrorKind KindOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const ImageError& e) {
    return e.kind();
  }
  ADD_FAILURE() << "no ImageError";
  return ImageErrorKind::Io;
}

// A hand-made file and what its first two pixels and its depth must read as.
struct Variant {
  const char* name;
  FileFormat format;
  Bytes bytes;
  // This is the depth that both the full read and the header-only read must report.
  int bits;
  Bgr topLeft, topRight;
};

// For each variant, the full decode and ReadImageInfo must agree on depth. A failing ASSERT_GE
// returns from this helper, so the variants after it go unchecked.
void CheckVariants(const std::vector<Variant>& variants) {
  for (const Variant& v : variants) {
    SCOPED_TRACE(v.name);
    const Image read = ReadImage(v.bytes, v.format);
    EXPECT_EQ(read.info.format, v.format);
    EXPECT_EQ(read.info.bitsPerPixel, v.bits);
    EXPECT_EQ(ReadImageInfo(v.bytes, v.format).bitsPerPixel, v.bits);
    ASSERT_GE(read.bitmap.Width(), 2);
    EXPECT_EQ(read.bitmap.Pixel(0, 0), v.topLeft);
    EXPECT_EQ(read.bitmap.Pixel(1, 0), v.topRight);
  }
}

// Each writer must read back at its own size with scale 1. JPEG gets the smooth image and a
// tolerance of 24; the lossless formats get the pattern and must match exactly. Every format but
// GIF must report 24 bits, since GIF's depth follows its palette.
TEST(ImageIo, EveryWriterRoundTrips) {
  struct Case {
    FileFormat format;
    int maxDifference;  // 0: lossless
  };
  const Case cases[] = {{FileFormat::Jpeg, 24}, {FileFormat::Png, 0}, {FileFormat::Bmp, 0}, {FileFormat::Gif, 0},
                        {FileFormat::Tiff, 0},  {FileFormat::Pcx, 0}, {FileFormat::Tga, 0}};
  for (const Case& c : cases) {
    // The largest size has 33 * 7 = 231 pixels, so even GIF has under 256 colours to keep exactly.
    for (auto [w, h] : {std::pair{1, 1}, std::pair{7, 5}, std::pair{33, 7}}) {  // under 256 colours
      SCOPED_TRACE(testing::Message() << static_cast<int>(c.format) << " " << w << " x " << h);
      const Bitmap original = c.maxDifference ? fixtures::Smooth(w, h) : fixtures::Pattern(w, h);
      const Bytes bytes = EncodeImage(original, c.format, {95});
      const Image read = ReadImage(bytes, c.format);
      ASSERT_EQ(read.bitmap.Width(), w);
      ASSERT_EQ(read.bitmap.Height(), h);
      EXPECT_LE(fixtures::MaxDifference(read.bitmap, original), c.maxDifference);
      EXPECT_EQ(read.info.format, c.format);
      EXPECT_EQ(read.info.width, w);
      EXPECT_EQ(read.info.height, h);
      EXPECT_EQ(read.info.scale, 1);
      const ImageInfo info = ReadImageInfo(bytes, c.format);
      EXPECT_EQ(info.width, w);
      EXPECT_EQ(info.bitsPerPixel, read.info.bitsPerPixel);
      if (c.format != FileFormat::Gif) {
        EXPECT_EQ(info.bitsPerPixel, 24);
      }
    }
  }
}

// 32 by 32 pixels give 1024 distinct colours, so the GIF writer must build a reduced palette. The
// read-back must stay within 24 levels per channel and report 8 bits.
TEST(ImageIo, GifKeepsUpTo256ColoursExactlyAndReducesMore) {
  Bitmap many(32, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      many.SetPixel(x, y, {static_cast<std::uint8_t>(x * 8), static_cast<std::uint8_t>(y * 8), 128});
  const Image read = ReadImage(EncodeImage(many, FileFormat::Gif), FileFormat::Gif);
  EXPECT_LE(fixtures::MaxDifference(read.bitmap, many), 24);
  EXPECT_EQ(read.info.bitsPerPixel, 8);
}

TEST(ImageIo, JpegDecodesAtTheCoarsestScaleThatCoversTheTarget) {
  const Bytes jpeg = EncodeImage(fixtures::Smooth(64, 48), FileFormat::Jpeg);
  const Bytes odd = EncodeImage(fixtures::Smooth(65, 49), FileFormat::Jpeg);
  struct Case {
    const Bytes* file;
    int targetWidth, targetHeight;
    int scale, width, height;
  };
  // The scales 1, 2, 4 and 8 are tried from the coarsest. The first one whose size covers the
  // target in both dimensions wins, and a target of zero or below in either dimension means full
  // size. For example, 64 by 48 for a 9 by 6 target: 1/8 gives 8 wide, too narrow, so 1/4 gives 16
  // by 12. The odd size rounds up: 65 / 8 gives 9 and 49 / 8 gives 7.
  const Case cases[] = {
      {&jpeg, 0, 0, 1, 64, 48},   {&jpeg, 8, 6, 8, 8, 6},     {&jpeg, 9, 6, 4, 16, 12},
      {&jpeg, 16, 13, 2, 32, 24}, {&jpeg, 33, 1, 1, 64, 48},  {&jpeg, 1, 1, 8, 8, 6},
      {&jpeg, -1, 10, 1, 64, 48}, {&jpeg, 10, 0, 1, 64, 48},  {&jpeg, 500, 500, 1, 64, 48},
      {&odd, 9, 7, 8, 9, 7},      {&odd, 10, 7, 4, 17, 13},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.targetWidth << " x " << c.targetHeight);
    const Image read = ReadImage(*c.file, FileFormat::Jpeg, {c.targetWidth, c.targetHeight});
    EXPECT_EQ(read.info.scale, c.scale);
    EXPECT_EQ(read.bitmap.Width(), c.width);
    EXPECT_EQ(read.bitmap.Height(), c.height);
    EXPECT_EQ(read.info.width, c.file == &jpeg ? 64 : 65);  // the stored size, whatever the scale
  }
  // The reduced image is the picture, not a corner of it.
  const Image eighth = ReadImage(jpeg, FileFormat::Jpeg, {8, 6});
  const Bitmap full = ReadImage(jpeg, FileFormat::Jpeg).bitmap;
  // Pixel (7, 5) of the eighth-size image covers full pixels 56 to 63 by 40 to 47, so (60, 44)
  // lies inside its block.
  EXPECT_NEAR(eighth.bitmap.Pixel(7, 5).b, full.Pixel(60, 44).b, 12);
}

TEST(ImageIo, GreyAndCmykJpegsBecomeColour) {
  // 64 grey samples of 200 must read as equal channels and report 8 bits, one component's worth.
  const Image grey = ReadImage(fixtures::Jpeg(8, 8, 1, JCS_GRAYSCALE, Bytes(64, 200)), FileFormat::Jpeg);
  EXPECT_EQ(grey.info.bitsPerPixel, 8);
  EXPECT_EQ(grey.bitmap.Pixel(3, 3), (Bgr{200, 200, 200}));
  // Adobe CMYK stores inverted inks: red is no cyan (255), full magenta and yellow (0), no black (255).
  Bytes cmyk;
  for (int i = 0; i < 64; ++i) cmyk.insert(cmyk.end(), {255, 0, 0, 255});
  const Image red = ReadImage(fixtures::Jpeg(8, 8, 4, JCS_CMYK, cmyk), FileFormat::Jpeg);
  // Four components report 32 bits even though the bitmap holds only three channels.
  EXPECT_EQ(red.info.bitsPerPixel, 32);
  const Bgr p = red.bitmap.Pixel(3, 3);
  EXPECT_GE(p.r, 250);
  EXPECT_LE(p.g, 5);
  EXPECT_LE(p.b, 5);
}

Bytes Filtered(const std::vector<Bytes>& rows) {  // each scan line with filter type 0
  Bytes out;
  for (const Bytes& r : rows) {
    out.push_back(0);
    out.insert(out.end(), r.begin(), r.end());
  }
  return out;
}

TEST(ImageIo, PngColourTypesAndDepths) {
  // The palette holds red, green, blue and white, in the file's red, green, blue order.
  const Bytes plte = {255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255};
  const Bytes trns = {255, 255, 0};  // index 2 transparent
  const FileFormat png = FileFormat::Png;
  // With 4 bits, byte 0x01 holds index 0 then index 1, high nibble first. In the tRNS case, index
  // 2 is fully transparent and reads as white over the palette's red. Grey 0x40 sets only the
  // second bit. Grey-and-alpha's second pixel has alpha 0 and reads white. RGBA's black at alpha
  // 128 blends to 127 over white. At 16 bits, only the high byte of each sample shows.
  CheckVariants({
      {"palette, 4 bits", png, fixtures::Png(2, 1, 4, 3, Filtered({{0x01}}), false, {fixtures::PngChunk("PLTE", plte)}), 4,
       kRed, kGreen},
      {"palette with transparency", png, fixtures::Png(2, 1, 8, 3, Filtered({{2, 0}}), false,
                                                  {fixtures::PngChunk("PLTE", plte), fixtures::PngChunk("tRNS", trns)}),
       8, kWhite, kRed},
      {"grey, 1 bit", png, fixtures::Png(2, 1, 1, 0, Filtered({{0x40}})), 1, kBlack, kWhite},
      {"grey and alpha", png, fixtures::Png(2, 1, 8, 4, Filtered({{0, 255, 0, 0}})), 16, kBlack, kWhite},
      {"RGBA half covered", png, fixtures::Png(2, 1, 8, 6, Filtered({{0, 0, 255, 255, 0, 0, 0, 128}})), 32, kBlue,
       Bgr{127, 127, 127}},
      {"RGB, 16 bits", png, fixtures::Png(2, 1, 16, 2, Filtered({{255, 255, 0, 0, 0, 0, 0, 0, 255, 255, 0, 0}})), 48, kRed,
       kGreen},
      // Adam7 puts the first pixel in pass 1 and the second in pass 6, each a scan line of its own.
      {"interlaced", png, fixtures::Png(2, 1, 8, 2, Filtered({{255, 0, 0}, {0, 255, 0}}), true), 24, kRed, kGreen},
  });
}

TEST(ImageIo, PlatformCodecFormatsFromHandMadeFiles) {
  // The GIF cases pick palette index 2 (blue) then 1 (green), and index 9 of sixteen (blue) then 0
  // (black).
  const std::vector<Bgr> palette = {kRed, kGreen, kBlue, kWhite, kBlack, kRed, kGreen, kBlue};
  std::vector<Bgr> sixteen(16, kBlack);
  sixteen[9] = kBlue;
  const std::vector<std::uint32_t> icon = {0xFFFF0000, 0x00000000, 0xFF00FF00, 0xFF0000FF};  // BGRA as 0xAARRGGBB
  // The file header puts the pixels at 14 + 40 + 8 = 62. The info header then gives 2 by 1 pixels,
  // one plane and 8 bits, followed by 24 zero bytes.
  Bytes bmp8 = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 14 + 40 + 8, 0, 0, 0};
  for (std::uint8_t b : {40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 8, 0}) bmp8.push_back(b);
  bmp8.insert(bmp8.end(), 24, 0);
  fixtures::Set32(bmp8, 14 + 32, 2);  // two colours
  for (std::uint8_t b : {0, 0, 255, 0, 255, 0, 0, 0, 1, 0, 0, 0}) bmp8.push_back(b);  // red, blue; pixels 1, 0
  CheckVariants({
      {"gif, 3-bit colour table", FileFormat::Gif, fixtures::Gif(2, 1, 3, palette, {2, 1}), 3, kBlue, kGreen},
      {"gif, 4-bit colour table", FileFormat::Gif, fixtures::Gif(2, 1, 4, sixteen, {9, 0}), 4, kBlue, kBlack},
      {"bmp, 8-bit palette", FileFormat::Bmp, bmp8, 8, kBlue, kRed},
      {"tiff, 8-bit grey", FileFormat::Tiff, fixtures::Tiff(2, 1, 8, 1, 1, {0, 255}), 8, kBlack, kWhite},
      {"tiff, 24-bit", FileFormat::Tiff, fixtures::Tiff(2, 1, 8, 3, 1, {255, 0, 0, 0, 0, 255}), 24, kRed, kBlue},
      {"ico, transparent pixel on white", FileFormat::Ico, fixtures::Icon(1, 2, 2, icon), 32, kRed, kWhite},
      // The platform's icon codec refuses cursors; they are read as the icons they would be.
      {"cur", FileFormat::Cur, fixtures::Icon(2, 2, 2, icon), 32, kRed, kWhite},
  });
}

TEST(ImageIo, WhatThePlatformLacksIsAClearError) {
  // Wine's TIFF codec has no JPEG compression (7); a strip it cannot decode is an error, not a blank image.
  EXPECT_EQ(KindOf([] { ReadImage(fixtures::Tiff(2, 1, 8, 3, 7, Bytes(40, 0x55)), FileFormat::Tiff); }),
            ImageErrorKind::Corrupt);
  // ICO and CUR cannot be written, and WMF, EMF and Unknown cannot be read; all are Unsupported.
  EXPECT_EQ(KindOf([] { EncodeImage(fixtures::Pattern(2, 2), FileFormat::Ico); }), ImageErrorKind::Unsupported);
  EXPECT_EQ(KindOf([] { EncodeImage(fixtures::Pattern(2, 2), FileFormat::Cur); }), ImageErrorKind::Unsupported);
  EXPECT_EQ(KindOf([] { ReadImage(Bytes(100, 0), FileFormat::Wmf); }), ImageErrorKind::Unsupported);
  EXPECT_EQ(KindOf([] { ReadImage(Bytes(100, 0), FileFormat::Emf); }), ImageErrorKind::Unsupported);
  EXPECT_EQ(KindOf([] { ReadImage(Bytes(100, 0), FileFormat::Unknown); }), ImageErrorKind::Unsupported);
  // An empty Bitmap is Corrupt rather than Unsupported.
  EXPECT_EQ(KindOf([] { EncodeImage(Bitmap(), FileFormat::Png); }), ImageErrorKind::Corrupt);
  // Both 0 and 101 are rejected as option values for JPEG.
  EXPECT_EQ(KindOf([] { EncodeImage(fixtures::Pattern(2, 2), FileFormat::Jpeg, {0}); }), ImageErrorKind::Unsupported);
  EXPECT_EQ(KindOf([] { EncodeImage(fixtures::Pattern(2, 2), FileFormat::Jpeg, {101}); }), ImageErrorKind::Unsupported);
}

TEST(ImageIo, PcxLayouts) {
  // The header has the manufacturer byte, version 5, encoding 1 (run-length), bits per plane, xmax
  // as width - 1 at offset 8, planes at 65 and bytes per line at 66. ymax at 10 stays 0, so there
  // is one line.
  const auto header = [](int bits, int planes, int width, int bytesPerLine) {
    Bytes h(128, 0);
    h[0] = 0x0A;
    h[1] = 5;
    h[2] = 1;
    h[3] = static_cast<std::uint8_t>(bits);
    fixtures::Set16(h, 8, static_cast<unsigned>(width - 1));
    h[65] = static_cast<std::uint8_t>(planes);
    fixtures::Set16(h, 66, static_cast<unsigned>(bytesPerLine));
    return h;
  };
  Bytes vga = header(8, 1, 2, 2);
  vga.insert(vga.end(), {0xC2, 0x01});  // a run of two pixels of colour 1
  // 0x0C introduces the 256-entry palette at the end of the file. Entry 1 is red 10, green 20,
  // blue 30, read as Bgr {30, 20, 10}.
  vga.push_back(0x0C);
  for (int i = 0; i < 256; ++i) vga.insert(vga.end(), {static_cast<std::uint8_t>(i == 1 ? 10 : 0), 20, 30});
  Bytes ega = header(1, 4, 2, 2);
  for (int i = 0; i < 16; ++i) {  // entry 5 blue, entry 0 black
    // The 16-colour palette sits in the header from offset 16, three bytes an entry.
    ega[16 + 3 * i] = 0;
    ega[16 + 3 * i + 2] = static_cast<std::uint8_t>(i == 5 ? 255 : 0);
  }
  // Each of the four planes gets bytesPerLine = 2 bytes in turn, and bit 7 is the first pixel, so
  // planes 0 and 2 give 1 + 4.
  ega.insert(ega.end(), {0x80, 0, 0, 0, 0x80, 0, 0, 0});  // first pixel sets planes 0 and 2: colour 5
  Bytes mono = header(1, 1, 2, 2);
  // Bytes below 0xC0 are literals, so 0x40 sets only the second pixel: black, then white.
  mono.insert(mono.end(), {0x40, 0});
  Bytes runAcrossLines = header(8, 1, 2, 2);
  fixtures::Set16(runAcrossLines, 10, 1);  // two lines, one run of four covering both
  runAcrossLines.insert(runAcrossLines.end(), {0xC4, 0x01});
  runAcrossLines.push_back(0x0C);
  // Only entry 1 is used, and its green is 100; the other entries wrap through the uint8_t cast.
  for (int i = 0; i < 256; ++i) runAcrossLines.insert(runAcrossLines.end(), {0, static_cast<std::uint8_t>(i * 100), 0});
  const FileFormat pcx = FileFormat::Pcx;
  CheckVariants({
      {"8-bit with its palette", pcx, vga, 8, Bgr{30, 20, 10}, Bgr{30, 20, 10}},
      {"4 planes of 1 bit", pcx, ega, 4, kBlue, kBlack},
      {"1 bit", pcx, mono, 1, kBlack, kWhite},
      {"a run across lines", pcx, runAcrossLines, 8, Bgr{0, 100, 0}, Bgr{0, 100, 0}},
  });
}

TEST(ImageIo, TgaLayouts) {
  // The header layout is: byte 1 colour-map type, byte 2 image type, bytes 3 to 7 the map's first
  // index, length and entry bits, 12 and 14 the size, 16 the depth and 17 the descriptor. In the
  // descriptor, 0x20 means top-down and 0x10 right-to-left.
  const auto header = [](int type, int depth, int width, int height, int descriptor) {
    Bytes h(18, 0);
    h[2] = static_cast<std::uint8_t>(type);
    fixtures::Set16(h, 12, static_cast<unsigned>(width));
    fixtures::Set16(h, 14, static_cast<unsigned>(height));
    h[16] = static_cast<std::uint8_t>(depth);
    h[17] = static_cast<std::uint8_t>(descriptor);
    return h;
  };
  Bytes rleTopDown = header(10, 24, 2, 2, 0x20);
  // 0x81 is a run packet repeating one pixel twice, and 0x01 is a raw packet of two. Pixels are
  // stored blue, green, red.
  rleTopDown.insert(rleTopDown.end(), {0x81, 0, 0, 255, 0x01, 0, 255, 0, 255, 0, 0});  // red, red | green, blue
  Bytes mapped = header(1, 8, 2, 1, 0);
  mapped[1] = 1;
  fixtures::Set16(mapped, 3, 4);  // the map starts at index 4
  fixtures::Set16(mapped, 5, 2);
  mapped[7] = 24;
  // The map entries are blue then green. The stored indices 5 and 4, less the first index 4, pick
  // entry 1 then entry 0.
  mapped.insert(mapped.end(), {255, 0, 0, 0, 255, 0, 5, 4});
  Bytes grey = header(3, 8, 2, 1, 0);
  grey.insert(grey.end(), {0, 255});
  Bytes fifteen = header(2, 15, 2, 1, 0);
  // Little-endian 15-bit pixels: 0x7C00 sets the five red bits, and 0x001F the five blue bits.
  fifteen.insert(fifteen.end(), {0x00, 0x7C, 0x1F, 0x00});  // red, blue
  // Descriptor 8 declares eight alpha bits, so the second pixel, at alpha 0, reads as white.
  Bytes alpha = header(2, 32, 2, 1, 8);
  alpha.insert(alpha.end(), {255, 0, 0, 255, 0, 0, 0, 0});  // opaque blue, transparent
  Bytes mirrored = header(2, 24, 2, 1, 0x10);
  mirrored.insert(mirrored.end(), {0, 0, 255, 255, 0, 0});  // stored right to left
  const FileFormat tga = FileFormat::Tga;
  CheckVariants({
      {"run-length, top-down", tga, rleTopDown, 24, kRed, kRed},
      {"colour-mapped", tga, mapped, 8, kGreen, kBlue},
      {"grey", tga, grey, 8, kBlack, kWhite},
      {"15 bits reported as 16", tga, fifteen, 16, kRed, kBlue},
      {"32 bits with coverage", tga, alpha, 32, kBlue, kWhite},
      {"right to left", tga, mirrored, 24, kBlue, kRed},
  });
  // The second row comes from the raw packet, so it checks that the packets continue from one row
  // to the next.
  const Image rle = ReadImage(rleTopDown, FileFormat::Tga);
  EXPECT_EQ(rle.bitmap.Pixel(0, 1), kGreen);
  EXPECT_EQ(rle.bitmap.Pixel(1, 1), kBlue);
}

TEST(ImageIo, FilesOnDisk) {
  fixtures::TempFolder folder;
  const std::string path = folder.Path("Fotos \xC3\xA9t\xC3\xA9.png");  // a name beyond ASCII
  const Bitmap picture = fixtures::Pattern(9, 4);
  WriteImageFile(path, picture, FileFormat::Png);
  EXPECT_EQ(ReadImageFile(path, FileFormat::Png).bitmap, picture);
  const ImageInfo info = ReadImageInfoFile(path, FileFormat::Png);
  EXPECT_EQ(info.width, 9);
  EXPECT_EQ(info.height, 4);

  // A failed save leaves the existing file as it was.
  const Bytes before = fixtures::ReadAll(path);
  EXPECT_THROW(WriteImageFile(path, picture, FileFormat::Ico), ImageError);
  EXPECT_EQ(fixtures::ReadAll(path), before);
  // A successful one replaces it.
  WriteImageFile(path, fixtures::Pattern(3, 3), FileFormat::Png);
  EXPECT_EQ(ReadImageFile(path, FileFormat::Png).bitmap.Width(), 3);

  // A missing file and a missing folder both count as Io errors for reading, reading info and
  // writing.
  EXPECT_EQ(KindOf([&] { ReadImageFile(folder.Path("missing.png"), FileFormat::Png); }), ImageErrorKind::Io);
  EXPECT_EQ(KindOf([&] { ReadImageInfoFile(folder.Path("missing.png"), FileFormat::Png); }), ImageErrorKind::Io);
  EXPECT_EQ(KindOf([&] { WriteImageFile(folder.Path("no such folder\\a.png"), picture, FileFormat::Png); }),
            ImageErrorKind::Io);
}

}  // namespace
