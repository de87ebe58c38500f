// JPEG through libjpeg-turbo: header-only reads, DCT-scaled decoding, and writing at a quality. libjpeg
// reports fatal errors by calling a function that must not return; ours long-jumps back to the session's
// setjmp, and everything the jump could leave half-made lives in a heap session, never in locals.
#include "kit/image/Codecs.h"
#include "kit/image/ImageError.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <jerror.h>
#include <jpeglib.h>

namespace kit::image::detail {
namespace {

// A crafted progressive file can hold thousands of scans that each cost a pass over the image.
constexpr int kMaxScans = 500;

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool endOfFile = false;
};

[[noreturn]] void OnFatal(j_common_ptr cinfo) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  (*cinfo->err->format_message)(cinfo, err->message);
  std::longjmp(err->jump, 1);
}

// Warnings about damaged entropy data still give a usable picture and are ignored, as viewers do. Running
// out of data is only warned about too, and libjpeg fills the rest grey; it is fatal when the decoder then
// still needed data for pixels (a truncated file), not when the file merely lacks its end marker.
void OnMessage(j_common_ptr cinfo, int level) {
  auto* err = reinterpret_cast<ErrorManager*>(cinfo->err);
  if (level >= 0) return;
  if (cinfo->err->msg_code == JWRN_JPEG_EOF) err->endOfFile = true;
  if (cinfo->err->msg_code == JWRN_HIT_MARKER && err->endOfFile) {
    cinfo->err->msg_code = JWRN_JPEG_EOF;
    OnFatal(cinfo);
  }
}

void Silent(j_common_ptr) {}

void InstallErrorManager(ErrorManager& err) {
  jpeg_std_error(&err.pub);
  err.pub.error_exit = OnFatal;
  err.pub.emit_message = OnMessage;
  err.pub.output_message = Silent;
  err.message[0] = '\0';
}

void LimitScans(j_common_ptr cinfo) {
  if (cinfo->is_decompressor &&
      reinterpret_cast<j_decompress_ptr>(cinfo)->input_scan_number > kMaxScans)
    ERREXIT1(cinfo, JERR_NOT_COMPILED, 0);  // any fatal code will do: Describe() gives the reason
}

struct DecodeSession {
  ErrorManager err;
  jpeg_progress_mgr progress{};
  jpeg_decompress_struct cinfo{};
  bool created = false;
  Image image;
  std::vector<std::uint8_t> cmykRow;
  ~DecodeSession() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

ImageInfo InfoOf(const jpeg_decompress_struct& c) {
  return {FileFormat::Jpeg, static_cast<int>(c.image_width), static_cast<int>(c.image_height),
          c.data_precision * c.num_components, 1};
}

std::string Describe(const ErrorManager& err, int scans) {
  if (scans > kMaxScans) return "The JPEG image has too many scans to be decoded";
  return std::string("The JPEG image cannot be read: ") + err.message;
}

// Adobe's CMYK JPEGs store inverted inks; others store them plainly.
void CmykToBgr(const std::uint8_t* cmyk, std::uint8_t* bgr, int width, bool inverted) {
  for (int x = 0; x < width; ++x, cmyk += 4, bgr += 3) {
    int c = cmyk[0], m = cmyk[1], y = cmyk[2], k = cmyk[3];
    if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
    bgr[0] = static_cast<std::uint8_t>((y * k + 127) / 255);
    bgr[1] = static_cast<std::uint8_t>((m * k + 127) / 255);
    bgr[2] = static_cast<std::uint8_t>((c * k + 127) / 255);
  }
}

// Reads the header (and, unless headerOnly, the pixels) into the session. Only the session is touched
// after setjmp, so nothing is indeterminate when libjpeg jumps back.
bool Decode(DecodeSession* s, Bytes bytes, int targetWidth, int targetHeight, bool headerOnly) {
  if (setjmp(s->err.jump)) return false;
  jpeg_create_decompress(&s->cinfo);
  s->created = true;
  s->progress.progress_monitor = LimitScans;
  s->cinfo.progress = &s->progress;
  jpeg_mem_src(&s->cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&s->cinfo, TRUE);
  s->image.info = InfoOf(s->cinfo);
  CheckDimensions(s->cinfo.image_width, s->cinfo.image_height);
  if (headerOnly) return true;

  const bool cmyk = s->cinfo.jpeg_color_space == JCS_CMYK || s->cinfo.jpeg_color_space == JCS_YCCK;
  s->cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGR;
  s->image.info.scale = JpegScaleFor(s->image.info.width, s->image.info.height, targetWidth, targetHeight);
  s->cinfo.scale_num = 1;
  s->cinfo.scale_denom = static_cast<unsigned>(s->image.info.scale);
  jpeg_calc_output_dimensions(&s->cinfo);
  s->image.bitmap = Bitmap(static_cast<int>(s->cinfo.output_width), static_cast<int>(s->cinfo.output_height));
  if (cmyk) s->cmykRow.resize(static_cast<std::size_t>(s->cinfo.output_width) * 4);
  jpeg_start_decompress(&s->cinfo);
  Bitmap& out = s->image.bitmap;
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    const int y = static_cast<int>(s->cinfo.output_scanline);
    JSAMPROW row = cmyk ? s->cmykRow.data() : out.Row(y);
    jpeg_read_scanlines(&s->cinfo, &row, 1);
    if (cmyk) CmykToBgr(s->cmykRow.data(), out.Row(y), out.Width(), s->cinfo.saw_Adobe_marker);
  }
  jpeg_finish_decompress(&s->cinfo);
  return true;
}

Image DecodeOrThrow(Bytes bytes, int targetWidth, int targetHeight, bool headerOnly) {
  auto s = std::make_unique<DecodeSession>();
  InstallErrorManager(s->err);
  s->cinfo.err = &s->err.pub;
  if (!Decode(s.get(), bytes, targetWidth, targetHeight, headerOnly))
    throw ImageError(ImageErrorKind::Corrupt, Describe(s->err, s->created ? s->cinfo.input_scan_number : 0));
  return std::move(s->image);
}

// A destination that grows a malloc'ed block; libjpeg's own memory destination can leak its last block
// when a write fails half-way.
struct Sink {
  jpeg_destination_mgr pub;
  unsigned char* data = nullptr;
  std::size_t capacity = 0;
  std::size_t size = 0;
};

void SinkInit(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<Sink*>(cinfo->dest);
  sink->capacity = 1 << 16;
  sink->data = static_cast<unsigned char*>(std::malloc(sink->capacity));
  if (!sink->data) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  sink->pub.next_output_byte = sink->data;
  sink->pub.free_in_buffer = sink->capacity;
}

boolean SinkGrow(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<Sink*>(cinfo->dest);
  auto* bigger = static_cast<unsigned char*>(std::realloc(sink->data, sink->capacity * 2));
  if (!bigger) ERREXIT1(cinfo, JERR_OUT_OF_MEMORY, 0);
  sink->data = bigger;
  sink->pub.next_output_byte = bigger + sink->capacity;
  sink->pub.free_in_buffer = sink->capacity;
  sink->capacity *= 2;
  return TRUE;
}

void SinkTerm(j_compress_ptr cinfo) {
  auto* sink = reinterpret_cast<Sink*>(cinfo->dest);
  sink->size = sink->capacity - sink->pub.free_in_buffer;
}

struct EncodeSession {
  ErrorManager err;
  jpeg_compress_struct cinfo{};
  Sink sink{};
  bool created = false;
  ~EncodeSession() {
    if (created) jpeg_destroy_compress(&cinfo);
    std::free(sink.data);
  }
};

bool Encode(EncodeSession* s, const Bitmap& bitmap, int quality) {
  if (setjmp(s->err.jump)) return false;
  jpeg_create_compress(&s->cinfo);
  s->created = true;
  s->sink.pub.init_destination = SinkInit;
  s->sink.pub.empty_output_buffer = SinkGrow;
  s->sink.pub.term_destination = SinkTerm;
  s->cinfo.dest = &s->sink.pub;
  s->cinfo.image_width = static_cast<JDIMENSION>(bitmap.Width());
  s->cinfo.image_height = static_cast<JDIMENSION>(bitmap.Height());
  s->cinfo.input_components = 3;
  s->cinfo.in_color_space = JCS_EXT_BGR;
  jpeg_set_defaults(&s->cinfo);
  jpeg_set_quality(&s->cinfo, quality, TRUE);
  jpeg_start_compress(&s->cinfo, TRUE);
  while (s->cinfo.next_scanline < s->cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(bitmap.Row(static_cast<int>(s->cinfo.next_scanline)));
    jpeg_write_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_compress(&s->cinfo);
  return true;
}

}  // namespace

int JpegScaleFor(int width, int height, int targetWidth, int targetHeight) {
  if (targetWidth <= 0 || targetHeight <= 0) return 1;
  for (int denom : {8, 4, 2})
    if ((width + denom - 1) / denom >= targetWidth && (height + denom - 1) / denom >= targetHeight) return denom;
  return 1;
}

ImageInfo JpegInfo(Bytes bytes) { return DecodeOrThrow(bytes, 0, 0, true).info; }

Image JpegRead(Bytes bytes, int targetWidth, int targetHeight) {
  return DecodeOrThrow(bytes, targetWidth, targetHeight, false);
}

std::vector<std::uint8_t> JpegWrite(const Bitmap& bitmap, int quality) {
  if (quality < 1 || quality > 100)
    throw ImageError(ImageErrorKind::Unsupported, "JPEG quality " + std::to_string(quality) + " is not 1 to 100");
  auto s = std::make_unique<EncodeSession>();
  InstallErrorManager(s->err);
  s->cinfo.err = &s->err.pub;
  if (!Encode(s.get(), bitmap, quality))
    throw ImageError(ImageErrorKind::Corrupt, std::string("The JPEG image cannot be written: ") + s->err.message);
  return std::vector<std::uint8_t>(s->sink.data, s->sink.data + s->sink.size);
}

}  // namespace kit::image::detail
