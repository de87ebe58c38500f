// The screen-saver preview.
#include "app/program/Preview.h"

#include "app/workspace/QFileRoutine.h"
#include "kit/forms/Application.h"
#include "kit/forms/Graphics.h"

#include <random>

namespace kestrune {
namespace {

// The picture is drawn afresh once passes exceeds this count: 5001 passes after each redraw, about
// 60,000 specks.
constexpr int kPassesPerPicture = 5000;
constexpr int kSpecksPerPass = 12;

// The device context of another program's window, given back when done.
class WindowDc {
 public:
  // GetDC can return null; the destructor then releases nothing, and the blits into it just fail.
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// A loaded file replaces the whole bitmap, with the file's size rather than the window's; the
// fallback paints over the bitmap already there.
void DrawPicture(kit::forms::Bitmap& bitmap, const kit::forms::Bounds& rect, const std::string& pictureFile) {
  if (FileExistsSafe(pictureFile)) {
    try {
      bitmap = kit::forms::Bitmap::LoadFromFile(pictureFile);
      return;
    } catch (const std::exception&) {
      // A file that is no bitmap shows the name instead.
    }
  }
  kit::forms::Canvas canvas(bitmap);
  canvas.Fill(rect, kit::forms::clWhite);
  kit::forms::Font font{"Arial", 20};
  font.color = kit::forms::clRed;
  canvas.SetFont(font);
  canvas.WriteText(15, 30, "Kestrune");
}

}  // namespace

void RunPreview(HWND target, const std::string& pictureFile) {
  kit::forms::Application& app = kit::forms::App();
  // A handle that names no window would otherwise be waited for without end.
  while (IsWindow(target) && !IsWindowVisible(target)) {
    app.ProcessMessages();
    Sleep(10);
  }
  RECT r{};
  // Fails for a handle that is not a window, which ends the preview.
  if (!GetWindowRect(target, &r)) return;
  const int spanX = r.right - r.left, spanY = r.bottom - r.top;
  // One pixel larger than the span in each direction, while rect and the blit cover the span.
  kit::forms::Bitmap bitmap(spanX + 1, spanY + 1, kit::forms::clWhite);
  const kit::forms::Bounds rect{0, 0, spanX, spanY};
  WindowDc window(target);
  std::mt19937 random(GetTickCount());
  // Starting above the threshold makes the first pass draw the picture.
  int passes = kPassesPerPicture * 2;
  // IsWindowVisible is also false for a destroyed window, so the loop ends in both cases.
  while (IsWindowVisible(target)) {
    if (passes > kPassesPerPicture) {
      passes = 0;
      DrawPicture(bitmap, rect, pictureFile);
    }
    ++passes;
    // A loaded file with no width or height would otherwise make the modulo below divide by zero.
    if (bitmap.Width() > 0 && bitmap.Height() > 0)
      for (int i = 0; i < kSpecksPerPass; ++i)
        bitmap.SetPixel(static_cast<int>(random() % static_cast<unsigned>(bitmap.Width())),
                        static_cast<int>(random() % static_cast<unsigned>(bitmap.Height())), RGB(0, 0, 0));
    {
      // The canvas exists only for the copy and ends before the next pass changes the bitmap.
      kit::forms::Canvas source(bitmap);
      BitBlt(window.get(), 0, 0, spanX, spanY, source.Handle(), 0, 0, SRCCOPY);
    }
    Sleep(1);
    // Serving messages on each pass keeps the preview process responsive.
    app.ProcessMessages();
  }
}

}  // namespace kestrune
