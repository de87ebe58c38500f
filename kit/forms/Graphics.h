// Fonts, bitmaps and drawing surfaces for controls that draw themselves.
#pragma once

#include "kit/forms/Types.h"

#include <windows.h>

#include <string>

namespace kit::forms {

// A font description; its GDI handle is made once per distinct description and kept for the process.
struct Font {
  std::string name;  // empty: the system's message font
  int size = 0;      // points; 0: the system's message font size
  bool bold = false, italic = false, underline = false;
  Color color = clWindowText;

  HFONT Handle() const;
  bool operator==(const Font&) const = default;
};

// A solid brush of a colour, kept for the process like fonts.
HBRUSH BrushOf(Color c);

// A 32-bit top-down device-independent bitmap; empty when it has no pixels. Moves; copies only through
// Clone, so sharing a picture is always a visible decision.
class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(int width, int height, Color fill = clBlack);
  ~Bitmap();
  Bitmap(Bitmap&& other) noexcept;
  Bitmap& operator=(Bitmap&& other) noexcept;
  Bitmap(const Bitmap&) = delete;
  Bitmap& operator=(const Bitmap&) = delete;

  // A copy of any GDI bitmap (the handle stays the caller's).
  static Bitmap FromHandle(HBITMAP source);
  // A .bmp file or a bitmap resource; throws kit::Win32Error when it cannot be read.
  static Bitmap LoadFromFile(const std::string& path);
  static Bitmap LoadFromResource(HINSTANCE module, const std::string& name);

  Bitmap Clone() const;
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  bool Empty() const noexcept { return handle_ == nullptr; }
  HBITMAP Handle() const noexcept { return handle_; }

  COLORREF Pixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);

 private:
  HBITMAP handle_ = nullptr;
  std::uint32_t* bits_ = nullptr;
  int width_ = 0, height_ = 0;
};

// Drawing on a device context: one handed in by a paint handler, or one made for a bitmap. The DC's
// state is restored when the canvas ends.
class Canvas {
 public:
  explicit Canvas(HDC dc);
  explicit Canvas(Bitmap& target);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Handle() const noexcept { return dc_; }
  void SetFont(const Font& font);
  void Fill(const Bounds& r, Color c);
  void Frame(const Bounds& r, Color c);
  // Text at (x, y) in the canvas font and its colour, on a transparent background.
  void WriteText(int x, int y, const std::string& text);
  // Text inside r with DrawText flags (DT_CENTER, DT_VCENTER, DT_SINGLELINE, DT_WORDBREAK...).
  void WriteText(const Bounds& r, const std::string& text, UINT format);
  SIZE TextSize(const std::string& text);
  void Draw(int x, int y, const Bitmap& picture);
  void StretchDraw(const Bounds& r, const Bitmap& picture);

 private:
  HDC dc_;
  HDC ownDc_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  int saved_ = 0;
};

}  // namespace kit::forms
