// Fixture images and file builders for the image layer's tests.
#include "Fixtures.h"

#include "kit/text/Utf.h"
#include "kit/win/WholeFile.h"

#include <windows.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace fixtures {

// The channels rise by 40, 50 and 20 per step, so neighbours always differ. For example, pixel (1,
// 2) is {43, 107, 160}. The casts to uint8_t wrap the values once x or y grows large.
Bitmap Pattern(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, {static_cast<std::uint8_t>(x * 40 + 3), static_cast<std::uint8_t>(y * 50 + 7),
                        static_cast<std::uint8_t>((x + y) * 20 + 100)});
  return b;
}

// Each channel is an integer ramp over the whole image, so neighbours differ by a few levels. For
// example, at x = 32 of 64 the first channel is 40 + 150 * 32 / 64 = 115.
Bitmap Smooth(int width, int height) {
  Bitmap b(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      b.SetPixel(x, y, {static_cast<std::uint8_t>(40 + 150 * x / width), static_cast<std::uint8_t>(60 + 120 * y / height),
                        static_cast<std::uint8_t>(200 - 100 * (x + y) / (width + height))});
  return b;
}

// It compares the raw row bytes, three per pixel, so every channel counts. For example, {10, 20,
// 30} against {12, 20, 25} gives 5. Different sizes throw instead of returning a value.
int MaxDifference(const Bitmap& a, const Bitmap& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) throw std::logic_error("sizes differ");
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width() * 3; ++x) worst = std::max(worst, std::abs(a.Row(y)[x] - b.Row(y)[x]));
  return worst;
}

// The value is written little-endian, low byte first; only the low 16 bits of v are kept.
void Put16(Bytes& b, unsigned v) {
  b.push_back(static_cast<std::uint8_t>(v));
  b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// It writes two little-endian halves, low half first, so 0x11223344 becomes 44 33 22 11.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}
// It writes big-endian, as PNG lengths and CRCs need, so 0x11223344 becomes 11 22 33 44.
void PutBig32(Bytes& b, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}
// It overwrites bytes in place; positions at and at + 1 must already exist, because indexing never
// grows the vector.
void Set16(Bytes& b, std::size_t at, unsigned v) {
  b[at] = static_cast<std::uint8_t>(v);
  b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Set32(Bytes& b, std::size_t at, std::uint32_t v) {
  Set16(b, at, v & 0xFFFF);
  Set16(b, at + 2, v >> 16);
}

namespace {
// pub must stay the first member, because the error handler casts the jpeg_error_mgr pointer that
// libjpeg passes back into a JpegError to reach jump.
struct JpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};
}  // namespace

Bytes Jpeg(int width, int height, int components, J_COLOR_SPACE space, const Bytes& samples, bool progressive,
          const std::vector<jpeg_scan_info>& scans) {
  jpeg_compress_struct c{};
  JpegError err;
  c.err = jpeg_std_error(&err.pub);
  // Jumping back to the setjmp below turns any libjpeg failure into a logic_error instead of
  // letting the library's default handler end the process.
  err.pub.error_exit = [](j_common_ptr ci) { std::longjmp(reinterpret_cast<JpegError*>(ci->err)->jump, 1); };
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // setjmp returns 0 when first called; a nonzero return means error_exit jumped here from a
  // failing libjpeg call.
  if (setjmp(err.jump)) throw std::logic_error("the fixture JPEG cannot be written");
  jpeg_create_compress(&c);
  // libjpeg allocates and grows out. The pointer and size are final only after
  // jpeg_finish_compress, and the buffer is then released with free.
  jpeg_mem_dest(&c, &out, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = components;
  c.in_color_space = space;
  // Defaults come after in_color_space is set, because jpeg_set_defaults derives the output colour
  // space from it. Quality 100 keeps the fixture close to its samples.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 100, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  // Given scans replace any script set by jpeg_simple_progression. Only the vector's pointer is
  // stored, so scans must outlive jpeg_finish_compress.
  if (!scans.empty()) {
    c.scan_info = scans.data();
    c.num_scans = static_cast<int>(scans.size());
  }
  jpeg_start_compress(&c, TRUE);
  for (int y = 0; y < height; ++y) {
    // Rows are packed without padding, so row y starts at y * width * components bytes.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + static_cast<size_t>(y) * width * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  Bytes result(out, out + size);
  free(out);
  return result;
}

// The chunk holds a big-endian length of the data only, the four type bytes, the data, then a
// CRC-32 over type and data. The two crc32 calls chain, so the sum covers both. type needs at
// least four characters.
Bytes PngChunk(const char* type, const Bytes& data) {
  Bytes c;
  PutBig32(c, static_cast<std::uint32_t>(data.size()));
  c.insert(c.end(), type, type + 4);
  c.insert(c.end(), data.begin(), data.end());
  const uLong crc = crc32(crc32(0, reinterpret_cast<const Bytef*>(type), 4), data.data(), static_cast<uInt>(data.size()));
  PutBig32(c, static_cast<std::uint32_t>(crc));
  return c;
}

Bytes Png(std::uint32_t width, std::uint32_t height, int depth, int colourType, const Bytes& scanLines,
          bool interlaced, const std::vector<Bytes>& chunksBeforeData) {
  Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Bytes ihdr;
  PutBig32(ihdr, width);
  PutBig32(ihdr, height);
  // The last three IHDR bytes are compression method 0, filter method 0, and interlace method 1
  // for Adam7 or 0 for none.
  ihdr.push_back(static_cast<std::uint8_t>(depth));
  ihdr.push_back(static_cast<std::uint8_t>(colourType));
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(interlaced ? 1 : 0);
  const Bytes header = PngChunk("IHDR", ihdr);
  png.insert(png.end(), header.begin(), header.end());
  // Extra chunks such as PLTE or tRNS go between IHDR and IDAT, where a reader expects them.
  for (const Bytes& chunk : chunksBeforeData) png.insert(png.end(), chunk.begin(), chunk.end());
  // compressBound gives zlib's worst case; compress writes the actual length back into packedSize,
  // and the buffer is shrunk to it.
  uLongf packedSize = compressBound(static_cast<uLong>(scanLines.size()));
  Bytes packed(packedSize);
  compress(packed.data(), &packedSize, scanLines.data(), static_cast<uLong>(scanLines.size()));
  packed.resize(packedSize);
  const Bytes data = PngChunk("IDAT", packed);
  const Bytes end = PngChunk("IEND", {});
  png.insert(png.end(), data.begin(), data.end());
  png.insert(png.end(), end.begin(), end.end());
  return png;
}

Bytes Gif(int width, int height, int bits, const std::vector<Bgr>& palette, const Bytes& indices) {
  Bytes g = {'G', 'I', 'F', '8', '9', 'a'};
  Put16(g, static_cast<unsigned>(width));
  Put16(g, static_cast<unsigned>(height));
  // Bit 7 marks a global colour table, bits 4 to 6 give the colour resolution, and bits 0 to 2
  // give the table size, each as bits - 1. For example, bits 3 gives 0x80 | 0x20 | 0x02 = 0xA2.
  g.push_back(static_cast<std::uint8_t>(0x80 | ((bits - 1) << 4) | (bits - 1)));
  g.push_back(0);
  g.push_back(0);
  // The table always has 2^bits entries. Entries past the given palette are black, and palette
  // entries beyond that count are ignored.
  for (int i = 0; i < (1 << bits); ++i) {
    const Bgr c = i < static_cast<int>(palette.size()) ? palette[i] : Bgr{};
    // GIF stores red, green, blue, the reverse of Bgr's member order.
    g.push_back(c.r);
    g.push_back(c.g);
    g.push_back(c.b);
  }
  // The image descriptor covers the whole screen from 0, 0, with no local table and no
  // interlacing.
  g.push_back(0x2C);
  Put16(g, 0);
  Put16(g, 0);
  Put16(g, static_cast<unsigned>(width));
  Put16(g, static_cast<unsigned>(height));
  g.push_back(0);
  // GIF's minimum LZW code size is at least 2, so a 1-bit image still codes with 2.
  const int minCode = std::max(bits, 2);
  g.push_back(static_cast<std::uint8_t>(minCode));
  // Codes of minCode + 1 bits; a clear code before the table would grow past that width.
  const unsigned clear = 1u << minCode, end = clear + 1, width_ = static_cast<unsigned>(minCode + 1);
  // room is how many literals may follow a clear before the decoder's table would need wider
  // codes. For example, minCode 3 gives clear 8, width 4 and room 16 - 10 - 1 = 5; minCode 2 gives
  // room 1.
  const unsigned room = (1u << width_) - (clear + 2) - 1;
  Bytes data;
  std::uint32_t acc = 0;
  unsigned used = 0;
  // Codes are packed least significant bit first, and each whole byte is flushed as soon as eight
  // bits are pending.
  const auto emit = [&](unsigned code) {
    acc |= code << used;
    used += width_;
    while (used >= 8) {
      data.push_back(static_cast<std::uint8_t>(acc));
      acc >>= 8;
      used -= 8;
    }
  };
  emit(clear);
  unsigned since = 0;
  for (std::uint8_t index : indices) {
    // Resetting the table before it fills keeps every code width_ bits wide, so the stream never
    // needs to grow its code size.
    if (since == room) emit(clear), since = 0;
    emit(index);
    ++since;
  }
  emit(end);
  // The final partial byte goes out with its unused high bits zero.
  if (used > 0) data.push_back(static_cast<std::uint8_t>(acc));
  // The data go into sub-blocks of at most 255 bytes, each preceded by its length. For example,
  // 300 bytes become blocks of 255 and 45.
  for (std::size_t at = 0; at < data.size(); at += 255) {
    const std::size_t n = std::min<std::size_t>(255, data.size() - at);
    g.push_back(static_cast<std::uint8_t>(n));
    g.insert(g.end(), data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
  }
  // A zero-length block ends the image data, and 0x3B ends the file.
  g.push_back(0);
  g.push_back(0x3B);
  return g;
}

Bytes Tiff(int width, int height, int bitsPerSample, int samples, int compression, const Bytes& strip) {
  // The header is byte order "II", then 42, then the offset of the first directory, which follows
  // the 8-byte header directly.
  Bytes t = {'I', 'I', 42, 0};
  Put32(t, 8);
  struct Tag {
    unsigned tag, type;
    std::uint32_t value;
  };
  // The strip follows the directory. The 8-byte header, the 2-byte entry count, nine 12-byte
  // entries and the 4-byte next-directory offset add up to 122.
  const std::uint32_t stripAt = 8 + 2 + 9 * 12 + 4;
  // The tags ascend, as TIFF requires. Photometric is black-is-zero grey for one sample and RGB
  // otherwise, and rows per strip equals the height, so the one strip holds every row.
  const Tag tags[] = {{256, 4, static_cast<std::uint32_t>(width)},
                      {257, 4, static_cast<std::uint32_t>(height)},
                      {258, 3, static_cast<std::uint32_t>(bitsPerSample)},
                      {259, 3, static_cast<std::uint32_t>(compression)},
                      {262, 3, samples == 1 ? 1u : 2u},
                      {273, 4, stripAt},
                      {277, 3, static_cast<std::uint32_t>(samples)},
                      {278, 4, static_cast<std::uint32_t>(height)},
                      {279, 4, static_cast<std::uint32_t>(strip.size())}};
  Put16(t, 9);
  for (const Tag& tag : tags) {
    Put16(t, tag.tag);
    Put16(t, tag.type);
    Put32(t, 1);
    // A type 3 (SHORT) value fills the low two bytes of the four-byte field, padded with zero;
    // type 4 (LONG) fills all four.
    if (tag.type == 3) {
      Put16(t, tag.value);
      Put16(t, 0);
    } else {
      Put32(t, tag.value);
    }
  }
  // A next-directory offset of 0 ends the file's only directory.
  Put32(t, 0);
  t.insert(t.end(), strip.begin(), strip.end());
  return t;
}

// The file is a 6-byte directory header, one 16-byte entry, then a 40-byte bitmap header at offset
// 22 (6 + 16). After it come bottom-up BGRA rows and a 1-bit mask.
Bytes Icon(int type, int width, int height, const std::vector<std::uint32_t>& bgraTopDown) {
  // Mask rows are padded to whole 32-bit words, so width 2 gives 4 bytes and width 33 gives 8.
  const std::size_t maskStride = ((static_cast<std::size_t>(width) + 31) / 32) * 4;
  // For example, a 2 by 2 image takes 40 + 2 * 2 * 4 + 4 * 2 = 64 bytes.
  const std::size_t imageBytes = 40 + static_cast<std::size_t>(width) * height * 4 + maskStride * height;
  Bytes b;
  Put16(b, 0);
  Put16(b, static_cast<unsigned>(type));
  Put16(b, 1);
  // The entry's width and height are single bytes, so larger sizes are truncated.
  b.push_back(static_cast<std::uint8_t>(width));
  b.push_back(static_cast<std::uint8_t>(height));
  b.push_back(0);
  b.push_back(0);
  Put16(b, type == 1 ? 1 : 0);   // planes, or the hotspot's x
  Put16(b, type == 1 ? 32 : 0);  // bit count, or the hotspot's y
  Put32(b, static_cast<std::uint32_t>(imageBytes));
  Put32(b, 22);
  Put32(b, 40);
  Put32(b, static_cast<std::uint32_t>(width));
  // The bitmap header's height counts colour rows and mask rows together, so it is double the
  // image height.
  Put32(b, static_cast<std::uint32_t>(height * 2));
  Put16(b, 1);
  Put16(b, 32);
  // Compression, image size, both resolutions and both colour counts stay zero.
  for (int i = 0; i < 6; ++i) Put32(b, 0);
  for (int y = height - 1; y >= 0; --y)
    for (int x = 0; x < width; ++x) Put32(b, bgraTopDown[static_cast<std::size_t>(y) * width + x]);
  for (int y = height - 1; y >= 0; --y) {
    Bytes row(maskStride, 0);
    for (int x = 0; x < width; ++x)
      if ((bgraTopDown[static_cast<std::size_t>(y) * width + x] >> 24) == 0) row[x / 8] |= 0x80 >> (x % 8);
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

// The process id and a per-process counter keep folders apart across processes and within one test
// run. GetTempPathW's path ends in a backslash, so the name is appended directly.
TempFolder::TempFolder() {
  wchar_t temp[MAX_PATH];
  GetTempPathW(MAX_PATH, temp);
  static int serial = 0;
  path_ = kit::Narrow(temp) + "kit-image-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++serial) + "\\";
  CreateDirectoryW(kit::Widen(path_).c_str(), nullptr);
}

// It deletes every entry the wildcard finds, resetting attributes first because DeleteFileW
// refuses read-only files, then removes the folder itself.
TempFolder::~TempFolder() {
  WIN32_FIND_DATAW found;
  const std::wstring folder = kit::Widen(path_);
  HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
  if (find != INVALID_HANDLE_VALUE) {
    do {
      const std::wstring file = folder + found.cFileName;
      SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_NORMAL);
      DeleteFileW(file.c_str());
    } while (FindNextFileW(find, &found));
    FindClose(find);
  }
  RemoveDirectoryW(folder.c_str());
}

// ReadWholeFile is given a limit of 1 << 30 bytes.
Bytes ReadAll(const std::string& path) { return kit::ReadWholeFile(path, 1u << 30); }

void WriteAll(const std::string& path, const Bytes& bytes) { kit::WriteFileReplacing(path, bytes); }

}  // namespace fixtures
