// The 24-bit bitmap, its size limits, and its packed-DIB and GDI forms.
#include "kit/image/Bitmap.h"
#include "kit/image/Dib.h"
#include "kit/image/ImageError.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using namespace kit::image;
using fixtures::Bytes;

// Each case constructs a Bitmap directly and must throw. The kind separates a side of zero or
// below (Corrupt) from a size beyond the limits (TooLarge). Reaching ADD_FAILURE means the size
// was accepted, and the loop goes on so that every case is reported.
TEST(Bitmap, SizeOutsideTheLimitsIsRefusedBeforeAllocating) {
  struct Case {
    int width, height;
    ImageErrorKind kind;
  };
  const Case cases[] = {
      {0, 5, ImageErrorKind::Corrupt},           {5, -1, ImageErrorKind::Corrupt},
      {40000, 1, ImageErrorKind::TooLarge},      {1, 40000, ImageErrorKind::TooLarge},
      {20000, 20000, ImageErrorKind::TooLarge},  // each side allowed, the area not
  };
  for (const Case& c : cases) {
    try {
      Bitmap b(c.width, c.height);
      ADD_FAILURE() << c.width << " x " << c.height << " was accepted";
    } catch (const ImageError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.width << " x " << c.height << ": " << e.what();
    }
  }
}

TEST(Bitmap, RowsArePaddedLikeADibAndEqualityIgnoresPadding) {
  // The stride must be 3 bytes per pixel rounded up to a multiple of 4. Width 1 gives 3 bytes and
  // a stride of 4, width 4 gives 12 and 12, and width 5 gives 15 and 16.
  for (int width : {1, 2, 3, 4, 5}) {
    Bitmap b(width, 2, {1, 2, 3});
    EXPECT_EQ(b.Stride() % 4, 0u);
    EXPECT_GE(b.Stride(), static_cast<size_t>(width) * 3);
    EXPECT_LT(b.Stride(), static_cast<size_t>(width) * 3 + 4);
    // Every pixel is built with the same fill colour, so the last pixel of the last row shows that
    // the fill reaches the end of each row.
    EXPECT_EQ(b.Pixel(width - 1, 1), (Bgr{1, 2, 3}));
  }
  // Equality is judged on pixels and dimensions: a copy is equal, one changed pixel makes it
  // unequal, and the same area with the sides swapped (3 x 5 against 5 x 3) is unequal.
  Bitmap a = fixtures::Pattern(5, 3), b = a;
  EXPECT_EQ(a, b);
  b.SetPixel(4, 2, {0, 0, 0});
  EXPECT_FALSE(a == b);
  EXPECT_FALSE(a == fixtures::Pattern(3, 5));
}

TEST(Dib, PackedDibRoundTripsAndIsBottomUp) {
  // Widths 1 to 4 give row lengths of 3, 6, 9 and 12 bytes, which cover every remainder modulo 4,
  // so each amount of padding is written and read back.
  for (int width : {1, 2, 3, 4, 7}) {
    const Bitmap b = fixtures::Pattern(width, 3);
    const Bytes dib = ToPackedDib(b);
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof h);
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biWidth, width);
    EXPECT_EQ(h.biHeight, 3);  // positive: bottom row first
    EXPECT_EQ(h.biBitCount, 24);
    // The packed form is the 40-byte header followed directly by the rows at the bitmap's own
    // stride, with no colour table between them.
    EXPECT_EQ(dib.size(), 40 + b.Stride() * 3);
    // With a positive height the first row after the header must be the bitmap's bottom row, row 2
    // of 3.
    EXPECT_EQ(std::memcmp(dib.data() + 40, b.Row(2), static_cast<size_t>(width) * 3), 0);
    EXPECT_EQ(FromPackedDib(dib), b) << width;
  }
}

// A DIB header with the given fields, followed by the given tail (colour table, masks, pixels).
Bytes Dib(int width, int height, int bits, std::uint32_t compression, const Bytes& tail, std::uint32_t colours = 0) {
  // Fields go in BITMAPINFOHEADER order: size 40, width, height (negative for top-down), one
  // plane, bit count, compression, image size, two resolutions, colours used and colours
  // important. Only colours used is set from the arguments.
  Bytes d;
  fixtures::Put32(d, 40);
  fixtures::Put32(d, static_cast<std::uint32_t>(width));
  fixtures::Put32(d, static_cast<std::uint32_t>(height));
  fixtures::Put16(d, 1);
  fixtures::Put16(d, static_cast<unsigned>(bits));
  fixtures::Put32(d, compression);
  fixtures::Put32(d, 0);
  fixtures::Put32(d, 0);
  fixtures::Put32(d, 0);
  fixtures::Put32(d, colours);
  fixtures::Put32(d, 0);
  d.insert(d.end(), tail.begin(), tail.end());
  return d;
}

// Each 2 x 2 case holds red and green on its top row and blue and white on its bottom row, so the
// three corner checks catch flipped rows or swapped channels.
TEST(Dib, OtherLayoutsAreReadThroughThePlatformCodec) {
  const Bgr red{0, 0, 255}, green{0, 255, 0}, blue{255, 0, 0};
  struct Case {
    const char* name;
    Bytes dib;
    Bgr topLeft, topRight, bottomLeft;
  };
  // The 5-5-5 words are 0x7C00 (red) and 0x7FFF (white) on the bottom row and 0x7C00 (red) and
  // 0x03E0 (green) on the top row, so its bottom-left pixel is red.
  const Case cases[] = {
      // 2 x 2, bottom row first: blue, white / red, green
      {"24-bit top-down", Dib(2, -2, 24, BI_RGB, {0, 0, 255, 0, 255, 0, 0, 0, 255, 0, 0, 255, 255, 255, 0, 0}),
       red, green, blue},
      {"32-bit", Dib(2, 2, 32, BI_RGB, {255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 255, 0, 0, 255, 0, 0}), red, green, blue},
      {"8-bit palette", Dib(2, 2, 8, BI_RGB, {0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,  // table
                                              2, 3, 0, 0,   // bottom row: blue, white
                                              0, 1, 0, 0},  // top row: red, green
                                 4),
       red, green, blue},
      {"16-bit 5-5-5", Dib(2, 2, 16, BI_RGB, {0x00, 0x7C, 0xFF, 0x7F, 0x00, 0x7C, 0xE0, 0x03}), red, green, red},
  };
  for (const Case& c : cases) {
    const Bitmap b = FromPackedDib(c.dib);
    ASSERT_EQ(b.Width(), 2) << c.name;
    EXPECT_EQ(b.Pixel(0, 0), c.topLeft) << c.name;
    EXPECT_EQ(b.Pixel(1, 0), c.topRight) << c.name;
    EXPECT_EQ(b.Pixel(0, 1), c.bottomLeft) << c.name;
  }
}

TEST(Dib, DamagedDibsAreErrors) {
  struct Case {
    const char* name;
    Bytes dib;
    ImageErrorKind kind;
  };
  Bytes good = ToPackedDib(fixtures::Pattern(4, 4));
  // Dropping five bytes keeps the header whole but leaves the last row short.
  Bytes cut(good.begin(), good.end() - 5);
  Bytes huge = good;
  // Width and height sit at offsets 4 and 8 of the header, so this claims 30000 x 30000.
  fixtures::Set32(huge, 4, 30000);
  fixtures::Set32(huge, 8, 30000);
  Bytes badHeader = good;
  fixtures::Set32(badHeader, 0, 7);
  // A header with a full 256-entry table (1024 bytes) but no pixels must still fail for its size
  // rather than for its missing rows.
  Bytes hugePalette = Dib(60000, 60000, 8, BI_RGB, Bytes(1024, 0));
  const Case cases[] = {
      {"empty", {}, ImageErrorKind::Corrupt},
      {"cut short", cut, ImageErrorKind::Corrupt},
      {"too large", huge, ImageErrorKind::TooLarge},
      {"bad header size", badHeader, ImageErrorKind::Corrupt},
      {"too large, palette", hugePalette, ImageErrorKind::TooLarge},
  };
  for (const Case& c : cases) {
    try {
      FromPackedDib(c.dib);
      ADD_FAILURE() << c.name << " was read";
    } catch (const ImageError& e) {
      EXPECT_EQ(e.kind(), c.kind) << c.name << ": " << e.what();
    }
  }
}

// The section is made from the bitmap's own header, and StretchDIBits returns the number of lines
// it drew, here 3.
TEST(Bitmap, GdiDrawsItsPixelsWhereTheyBelong) {
  const Bitmap b = fixtures::Pattern(5, 3);
  const BITMAPINFOHEADER header = b.DibHeader();
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFOHEADER target = header;  // a top-down 24-bit section of the same size
  void* bits = nullptr;
  HBITMAP section = CreateDIBSection(dc, reinterpret_cast<const BITMAPINFO*>(&target), DIB_RGB_COLORS, &bits, nullptr, 0);
  ASSERT_NE(section, nullptr);
  HGDIOBJ old = SelectObject(dc, section);
  EXPECT_EQ(StretchDIBits(dc, 0, 0, 5, 3, 0, 0, 5, 3, b.Bits(), reinterpret_cast<const BITMAPINFO*>(&header),
                          DIB_RGB_COLORS, SRCCOPY),
            3);
  // GDI may batch the drawing, so it is flushed before the section's memory is read.
  GdiFlush();
  for (int y = 0; y < 3; ++y)
    EXPECT_EQ(std::memcmp(static_cast<std::uint8_t*>(bits) + b.Stride() * y, b.Row(y), 15), 0) << "row " << y;
  // The original object goes back into the DC before the section is deleted, so no selected bitmap
  // is deleted.
  SelectObject(dc, old);
  DeleteObject(section);
  DeleteDC(dc);
}

}  // namespace
