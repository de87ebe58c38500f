// The bare limit of thumbnail making: each JPEG file of a folder read into memory and decoded by
// libjpeg-turbo at 1/8 scale, nothing else. Usage: decode_limit FOLDER [PASSES]
#include "PhotoBench.h"

#include "kit/win/WholeFile.h"

#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <vector>

#include <jpeglib.h>

namespace {

struct ErrorManager {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

[[noreturn]] void OnFatal(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }
void Silent(j_common_ptr) {}

// Everything the jump could leave half-made lives here, not in locals of the function that calls setjmp.
struct Session {
  ErrorManager err;
  jpeg_decompress_struct cinfo{};
  std::vector<unsigned char> row;
  bool created = false;
  ~Session() {
    if (created) jpeg_destroy_decompress(&cinfo);
  }
};

bool Decode(Session* s, const std::vector<unsigned char>& file) {
  if (setjmp(s->err.jump)) return false;
  jpeg_create_decompress(&s->cinfo);
  s->created = true;
  jpeg_mem_src(&s->cinfo, file.data(), static_cast<unsigned long>(file.size()));
  jpeg_read_header(&s->cinfo, TRUE);
  s->cinfo.scale_num = 1;
  s->cinfo.scale_denom = 8;
  s->cinfo.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&s->cinfo);
  s->row.resize(static_cast<size_t>(s->cinfo.output_width) * s->cinfo.output_components);
  while (s->cinfo.output_scanline < s->cinfo.output_height) {
    JSAMPROW row = s->row.data();
    jpeg_read_scanlines(&s->cinfo, &row, 1);
  }
  jpeg_finish_decompress(&s->cinfo);
  return true;
}

bool DecodeFile(const std::string& path) {
  try {
    const std::vector<unsigned char> file = kit::ReadWholeFile(path, 1ull << 30);
    Session s;
    s.cinfo.err = jpeg_std_error(&s.err.pub);
    s.err.pub.error_exit = OnFatal;
    s.err.pub.output_message = Silent;
    return Decode(&s, file);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main() { return bench::Run("decode_limit", "libjpeg-turbo, read and decode at 1/8", DecodeFile); }
