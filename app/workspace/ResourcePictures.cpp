// Pictures for the forms.
#include "app/workspace/ResourcePictures.h"

#include "app/ResourceStrings.h"
#include "app/TraceLog.h"
#include "kit/image/ImageIo.h"
#include "kit/text/Utf.h"

#include <exception>

namespace kestrune {

kit::forms::Bitmap PictureFromJpeg(std::span<const std::uint8_t> bytes) {
  try {
    const kit::image::Image image = kit::image::ReadImage(bytes, kit::image::FileFormat::Jpeg);
    const kit::image::Bitmap& pixels = image.bitmap;
    kit::forms::Bitmap picture(pixels.Width(), pixels.Height());
    const BITMAPINFOHEADER header = pixels.DibHeader();
    kit::forms::Canvas canvas(picture);
    // The decoded pixels are copied through the picture's canvas device context. The header
    // describes their layout, and all rows are copied from row 0.
    SetDIBitsToDevice(canvas.Handle(), 0, 0, static_cast<DWORD>(pixels.Width()), static_cast<DWORD>(pixels.Height()),
                      0, 0, 0, static_cast<UINT>(pixels.Height()), pixels.Bits(),
                      reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
    return picture;
  } catch (const std::exception& e) {
    WriteLog("PictureFromJpeg", e.what());
    return {};
  }
}

void LoadJPEGFromRes(const std::string& name, kit::forms::Image& picture) {
  // The qualified name calls the resource-library loader, which gives the JPEG bytes, not this
  // overload.
  kit::forms::Bitmap bitmap = PictureFromJpeg(kestrune::LoadJPEGFromRes(name));
  if (!bitmap.Empty()) picture.SetPicture(std::move(bitmap));
}

kit::forms::Bitmap ProgramBitmap(const char* name) {
  try {
    // The bitmap comes from the running program's own module. Any exception gives an empty bitmap.
    return kit::forms::Bitmap::LoadFromResource(GetModuleHandleW(nullptr), name);
  } catch (const std::exception&) {
    return {};
  }
}

kit::forms::Bitmap SliceOf(const kit::forms::Bitmap& source, int left, int top, int width, int height) {
  kit::forms::Bitmap piece(width, height);
  kit::forms::Canvas canvas(piece);
  // Drawing at the negated offset puts the source point (left, top) at the piece's origin. Only
  // width x height of it is kept.
  canvas.Draw(-left, -top, source);
  return piece;
}

void FrameWith(TQPanel& panel, const kit::forms::Bitmap& frame) {
  if (frame.Empty()) return;
  // Only the width is read, so the frame is taken as square. Example: 21 pixels give k = 10 and m
  // = 11, with 10 x 10 corners and one-pixel edges at row and column 10. Each setter lays the
  // panel out again, so this lays it out eight times.
  const int k = (frame.Width() - 1) / 2, m = k + 1;
  panel.SetTL_Bitmap(SliceOf(frame, 0, 0, k, k));
  panel.SetT_Bitmap(SliceOf(frame, k, 0, 1, k));
  panel.SetTR_Bitmap(SliceOf(frame, m, 0, k, k));
  panel.SetL_Bitmap(SliceOf(frame, 0, k, k, 1));
  panel.SetR_Bitmap(SliceOf(frame, m, k, k, 1));
  panel.SetBL_Bitmap(SliceOf(frame, 0, m, k, k));
  panel.SetB_Bitmap(SliceOf(frame, k, m, 1, k));
  panel.SetBR_Bitmap(SliceOf(frame, m, m, k, k));
}

}  // namespace kestrune
