// PNG through libpng. libpng reports errors by long-jumping to the setjmp of png_jmpbuf; as with JPEG,
// all state the jump could leave half-made lives in a heap session.
#include "kit/image/Codecs.h"
#include "kit/image/ImageError.h"

#include <csetjmp>
#include <cstring>
#include <memory>
#include <string>

#include <png.h>

namespace kit::image::detail {
namespace {

// Everything libpng's callbacks reach through the error and I/O pointers. position is the read
// offset into bytes and never passes its size.
struct ReadSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Bytes bytes;
  std::size_t position = 0;
  std::string message;
  Image image;
  std::vector<std::uint8_t> pixels;  // 4 bytes a pixel: one row, or the whole image when interlaced
  std::vector<png_bytep> rows;
  ~ReadSession() { png_destroy_read_struct(&png, &info, nullptr); }
};

// Records libpng's message and jumps back to the setjmp in Decode, which then returns false. It
// must not return normally, because libpng cannot continue after an error.
void OnError(png_structp png, png_const_charp message) {
  static_cast<ReadSession*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

// Warnings are dropped; only errors stop decoding.
void OnWarning(png_structp, png_const_charp) {}

void ReadFromSpan(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<ReadSession*>(png_get_io_ptr(png));
  // Written as length > size - position so the test cannot overflow. Reading past the end becomes
  // a libpng error and so goes through OnError.
  if (length > s->bytes.size() - s->position) png_error(png, "the file ends early");
  std::memcpy(data, s->bytes.data() + s->position, length);
  s->position += length;
}

// Turns 4-byte blue-green-red-alpha pixels into 3-byte pixels, passing each colour channel through
// OverWhite together with that pixel's alpha.
void ComposeRow(const std::uint8_t* bgra, std::uint8_t* bgr, int width) {
  for (int x = 0; x < width; ++x, bgra += 4, bgr += 3) {
    bgr[0] = OverWhite(bgra[0], bgra[3]);
    bgr[1] = OverWhite(bgra[1], bgra[3]);
    bgr[2] = OverWhite(bgra[2], bgra[3]);
  }
}

bool Decode(ReadSession* s, bool headerOnly) {
  // Every libpng error raised after this point lands here, and Decode reports it by returning
  // false.
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_read_fn(s->png, s, ReadFromSpan);
  png_read_info(s->png, s->info);
  const png_uint_32 width = png_get_image_width(s->png, s->info);
  const png_uint_32 height = png_get_image_height(s->png, s->info);
  // Bits per pixel come from the file's own depth and channel count before any transformation;
  // 8-bit RGBA gives 32.
  s->image.info = {FileFormat::Png, static_cast<int>(width), static_cast<int>(height),
                   png_get_bit_depth(s->png, s->info) * png_get_channels(s->png, s->info), 1};
  // The size is checked before any pixel buffer is allocated from it.
  CheckDimensions(width, height);
  if (headerOnly) return true;

  // Everything becomes 8-bit blue-green-red-alpha, so one composition serves every colour type.
  png_set_expand(s->png);
  // Together these expand palettes and low-bit grey, cut 16-bit samples to 8 bits, widen grey to
  // RGB, swap to BGR and add an opaque alpha after colour when there is none.
  png_set_strip_16(s->png);
  png_set_gray_to_rgb(s->png);
  png_set_bgr(s->png);
  png_set_add_alpha(s->png, 0xFF, PNG_FILLER_AFTER);
  // Adam7 interlacing needs several passes over the same rows, so such images are read whole into
  // one buffer; otherwise one row buffer is reused for each row.
  const int passes = png_set_interlace_handling(s->png);
  png_read_update_info(s->png, s->info);
  // Confirms the transforms really produce 4 bytes a pixel before rows are read into buffers sized
  // on that assumption.
  if (png_get_rowbytes(s->png, s->info) != static_cast<png_size_t>(width) * 4) png_error(s->png, "unexpected row size");

  s->image.bitmap = Bitmap(static_cast<int>(width), static_cast<int>(height));
  Bitmap& out = s->image.bitmap;
  if (passes > 1) {
    s->pixels.resize(static_cast<std::size_t>(width) * 4 * height);
    s->rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) s->rows[y] = s->pixels.data() + static_cast<std::size_t>(width) * 4 * y;
    png_read_image(s->png, s->rows.data());
    for (int y = 0; y < out.Height(); ++y) ComposeRow(s->rows[y], out.Row(y), out.Width());
  } else {
    s->pixels.resize(static_cast<std::size_t>(width) * 4);
    for (int y = 0; y < out.Height(); ++y) {
      png_read_row(s->png, s->pixels.data(), nullptr);
      ComposeRow(s->pixels.data(), out.Row(y), out.Width());
    }
  }
  return true;
}

// The session is passed as the error pointer so OnError can store its message there. A failure to
// create the libpng structures is reported as bad_alloc.
Image DecodeOrThrow(Bytes bytes, bool headerOnly) {
  auto s = std::make_unique<ReadSession>();
  s->bytes = bytes;
  s->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, s.get(), OnError, OnWarning);
  if (s->png) s->info = png_create_info_struct(s->png);
  if (!s->png || !s->info) throw std::bad_alloc();
  if (!Decode(s.get(), headerOnly))
    throw ImageError(ImageErrorKind::Corrupt, "The PNG image cannot be read: " + s->message);
  return std::move(s->image);
}

struct WriteSession {
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<std::uint8_t> out;
  // Set by WriteToVector so that PngWrite can turn an allocation failure back into bad_alloc
  // instead of a Corrupt error.
  bool outOfMemory = false;
  std::string message;
  ~WriteSession() { png_destroy_write_struct(&png, &info); }
};

void OnWriteError(png_structp png, png_const_charp message) {
  static_cast<WriteSession*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

// Called from inside libpng: an exception must not pass through its C frames, so a failed append is
// noted and turned into libpng's own error once the catch is left.
void WriteToVector(png_structp png, png_bytep data, png_size_t length) {
  auto* s = static_cast<WriteSession*>(png_get_io_ptr(png));
  try {
    s->out.insert(s->out.end(), data, data + length);
  } catch (...) {
    s->outOfMemory = true;
  }
  // png_error long-jumps, so it is called only after the catch block has been left.
  if (s->outOfMemory) png_error(png, "out of memory");
}

// Output goes to memory, so there is nothing to flush.
void FlushNothing(png_structp) {}

// Writes an 8-bit RGB, non-interlaced image. png_set_bgr tells libpng the rows come in
// blue-green-red order so it swaps them into the file's RGB order.
bool Encode(WriteSession* s, const Bitmap& bitmap) {
  if (setjmp(png_jmpbuf(s->png))) return false;
  png_set_write_fn(s->png, s, WriteToVector, FlushNothing);
  png_set_IHDR(s->png, s->info, static_cast<png_uint_32>(bitmap.Width()), static_cast<png_uint_32>(bitmap.Height()),
               8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s->png, s->info);
  png_set_bgr(s->png);
  // Each Bitmap row supplies 3 bytes a pixel, matching the declared 8-bit RGB format.
  for (int y = 0; y < bitmap.Height(); ++y) png_write_row(s->png, bitmap.Row(y));
  png_write_end(s->png, s->info);
  return true;
}

}  // namespace

ImageInfo PngInfo(Bytes bytes) { return DecodeOrThrow(bytes, true).info; }

Image PngRead(Bytes bytes) { return DecodeOrThrow(bytes, false); }

std::vector<std::uint8_t> PngWrite(const Bitmap& bitmap) {
  auto s = std::make_unique<WriteSession>();
  s->png = png_create_write_struct(PNG_LIBPNG_VER_STRING, s.get(), OnWriteError, OnWarning);
  if (s->png) s->info = png_create_info_struct(s->png);
  if (!s->png || !s->info) throw std::bad_alloc();
  if (!Encode(s.get(), bitmap)) {
    // An allocation failure while appending output is rethrown as bad_alloc; every other libpng
    // error becomes a Corrupt ImageError carrying libpng's message.
    if (s->outOfMemory) throw std::bad_alloc();
    throw ImageError(ImageErrorKind::Corrupt, "The PNG image cannot be written: " + s->message);
  }
  return std::move(s->out);
}

}  // namespace kit::image::detail
