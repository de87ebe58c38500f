// Recognising formats by extension and by content.
#include "kit/image/FileFormat.h"
#include "kit/image/ImageIo.h"

#include "Fixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace kit::image;
using fixtures::Bytes;

// Each path must map through its last extension alone: letter case is ignored, jpeg, jpe and jfif
// all mean JPEG, and dib means BMP. A dot inside a folder name, a trailing dot, an empty string,
// or an extension followed by another one must all give Unknown.
TEST(FileFormat, ByExtension) {
  struct Case {
    const char* name;
    FileFormat format;
  };
  const Case cases[] = {
      {"C:\\Photos\\IMG_0001.JPG", FileFormat::Jpeg}, {"a.jpeg", FileFormat::Jpeg},
      {"a.Jpe", FileFormat::Jpeg},                     {"a.jfif", FileFormat::Jpeg},
      {"a.tif", FileFormat::Tiff},                     {"a.TIFF", FileFormat::Tiff},
      {"a.gif", FileFormat::Gif},                      {"a.pcx", FileFormat::Pcx},
      {"a.bmp", FileFormat::Bmp},                      {"a.dib", FileFormat::Bmp},
      {"a.ico", FileFormat::Ico},                      {"a.cur", FileFormat::Cur},
      {"a.png", FileFormat::Png},                      {"a.wmf", FileFormat::Wmf},
      {"a.emf", FileFormat::Emf},                      {"a.tga", FileFormat::Tga},
      {"a.x", FileFormat::Unknown},                    {"noextension", FileFormat::Unknown},
      {"C:\\my.photos\\readme", FileFormat::Unknown},  {"a.jpg.txt", FileFormat::Unknown},
      {"C:/x.folder/b.png", FileFormat::Png},          {"", FileFormat::Unknown},
      {"a.", FileFormat::Unknown},
  };
  // Streaming the name into the expectation labels each failure with its case, not only with its
  // loop position.
  for (const Case& c : cases) EXPECT_EQ(FormatFromExtension(c.name), c.format) << c.name;
}

// Every format starts from the same 7 by 5 pattern, so these content cases test files exactly as
// the library's own writers produce them.
Bytes Encoded(FileFormat f) { return EncodeImage(fixtures::Pattern(7, 5), f); }

TEST(FileFormat, ByContent) {
  const std::vector<std::uint32_t> pixels(4, 0xFF102030);
  Bytes pcxOld = Encoded(FileFormat::Pcx);
  pcxOld[1] = 2;  // an older PCX version
  Bytes tgaNoFooter = Encoded(FileFormat::Tga);
  // Cutting the last 26 bytes removes the footer the writer appends, so this TGA must be
  // recognised from its header alone.
  tgaNoFooter.resize(tgaNoFooter.size() - 26);
  // Bytes 10 to 13 put the pixels at 26, and bytes 14 to 17 give a 12-byte core header, so 14 + 12
  // = 26. bmNoHeader puts 99 there instead, so a bare 'BM' signature must not be enough.
  Bytes bmCore = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 12, 0, 0, 0};
  Bytes bmNoHeader = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 26, 0, 0, 0, 99, 0, 0, 0};
  Bytes iconWithoutImages = fixtures::Icon(1, 2, 2, pixels);
  // Offset 4 of the icon directory is its image count; zero leaves a directory that is otherwise
  // well formed.
  fixtures::Set16(iconWithoutImages, 4, 0);
  Bytes tgaNoDepth = tgaNoFooter;
  // Byte 16 of a TGA header holds the pixel depth, and 7 bits must make an otherwise plausible
  // header count as Unknown.
  tgaNoDepth[16] = 7;
  struct Case {
    const char* name;
    Bytes bytes;
    FileFormat format;
  };
  const Case cases[] = {
      {"jpeg", Encoded(FileFormat::Jpeg), FileFormat::Jpeg},
      {"png", Encoded(FileFormat::Png), FileFormat::Png},
      {"gif", Encoded(FileFormat::Gif), FileFormat::Gif},
      {"bmp", Encoded(FileFormat::Bmp), FileFormat::Bmp},
      {"bmp, core header", bmCore, FileFormat::Bmp},
      {"tiff", Encoded(FileFormat::Tiff), FileFormat::Tiff},
      {"tiff, big-endian", {'M', 'M', 0, 42, 0, 0, 0, 8}, FileFormat::Tiff},
      {"pcx", Encoded(FileFormat::Pcx), FileFormat::Pcx},
      {"pcx, version 2", pcxOld, FileFormat::Pcx},
      {"tga with footer", Encoded(FileFormat::Tga), FileFormat::Tga},
      {"tga without footer", tgaNoFooter, FileFormat::Tga},
      {"ico", fixtures::Icon(1, 2, 2, pixels), FileFormat::Ico},
      {"cur", fixtures::Icon(2, 2, 2, pixels), FileFormat::Cur},
      {"empty", {}, FileFormat::Unknown},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!', '!', '!', '!', '!'},
       FileFormat::Unknown},
      {"BM without a known header", bmNoHeader, FileFormat::Unknown},
      {"icon directory without images", iconWithoutImages, FileFormat::Unknown},
      {"tga-like header with a bad depth", tgaNoDepth, FileFormat::Unknown},
      {"jpeg cut to two bytes", {0xFF, 0xD8}, FileFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFromContent(c.bytes), c.format) << c.name;
}

}  // namespace
