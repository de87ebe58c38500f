// Colours, cached fonts and brushes, bitmaps and canvases.
#include "kit/forms/Graphics.h"

#include "kit/text/Utf.h"
#include "kit/win/Win32Error.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <utility>

namespace kit::forms {

// A colour flagged with kSystemColor carries a GetSysColor index in its low byte, for example
// kSystemColor | COLOR_GRAYTEXT. Any other colour is plain RGB in its low 24 bits.
COLORREF ColorToRGB(Color c) {
  if (c & kSystemColor) return GetSysColor(static_cast<int>(c & 0xFF));
  return static_cast<COLORREF>(c & 0xFFFFFF);
}

namespace {

// Starts from the system's message font; if the metrics cannot be read, it falls back to the stock
// GUI font.
LOGFONTW MessageFont() {
  NONCLIENTMETRICSW m{};
  m.cbSize = sizeof m;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof m, &m, 0)) {
    LOGFONTW lf{};
    GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof lf, &lf);
    return lf;
  }
  return m.lfMessageFont;
}

int PointsToHeight(int points) {
  HDC screen = GetDC(nullptr);
  // A negative height asks for the character height in pixels. At 96 dots per inch, 9 points gives
  // -MulDiv(9, 96, 72) = -12.
  const int h = -MulDiv(points, GetDeviceCaps(screen, LOGPIXELSY), 72);
  ReleaseDC(nullptr, screen);
  return h;
}

}  // namespace

HFONT Font::Handle() const {
  using Key = std::tuple<std::string, int, bool, bool, bool>;
  // The key leaves the colour out, so fonts that differ only in colour share one handle.
  // Canvas::SetFont applies the colour separately.
  static std::map<Key, HFONT> cache;  // interface thread only; the fonts live as long as the process
  const Key key{name, size, bold, italic, underline};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  LOGFONTW lf = MessageFont();
  if (!name.empty()) {
    const std::wstring face = Widen(name);
    // Face names longer than the LOGFONT field are cut to LF_FACESIZE - 1 characters and always
    // terminated.
    wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
    lf.lfFaceName[LF_FACESIZE - 1] = 0;
  }
  // A size of 0 keeps the message font's own height.
  if (size > 0) lf.lfHeight = PointsToHeight(size);
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = italic;
  lf.lfUnderline = underline;
  HFONT f = CreateFontIndirectW(&lf);
  // When creation fails, the stock font is cached under the key, so the failing description is not
  // tried again.
  if (!f) f = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
  cache.emplace(key, f);
  return f;
}

HBRUSH BrushOf(Color c) {
  // Keyed by the resolved RGB value, so a system colour and an equal plain colour share one brush.
  // Brushes are never deleted.
  static std::map<COLORREF, HBRUSH> cache;
  const COLORREF rgb = ColorToRGB(c);
  if (auto it = cache.find(rgb); it != cache.end()) return it->second;
  HBRUSH b = CreateSolidBrush(rgb);
  cache.emplace(rgb, b);
  return b;
}

// --- Bitmap ---

namespace {

// The bitmap's pixels are laid out as 0x00RRGGBB, while a COLORREF holds 0x00BBGGRR. For example,
// RGB(255, 0, 0) becomes 0x00FF0000.
constexpr std::uint32_t ToPixel(COLORREF c) {
  return (static_cast<std::uint32_t>(GetRValue(c)) << 16) | (static_cast<std::uint32_t>(GetGValue(c)) << 8) |
         GetBValue(c);
}

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill) {
  // A zero or negative size leaves an empty bitmap with a null handle instead of throwing.
  if (width <= 0 || height <= 0) return;
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  handle_ = CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (!handle_) ThrowLastError("CreateDIBSection");
  bits_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  const std::uint32_t px = ToPixel(ColorToRGB(fill));
  // The size_t product avoids int overflow when counting the width * height pixels to fill.
  std::fill(bits_, bits_ + static_cast<size_t>(width) * height, px);
}

Bitmap::~Bitmap() {
  if (handle_) DeleteObject(handle_);
}

// The source is left empty, so its destructor deletes nothing.
Bitmap::Bitmap(Bitmap&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)),
      bits_(std::exchange(other.bits_, nullptr)),
      width_(std::exchange(other.width_, 0)),
      height_(std::exchange(other.height_, 0)) {}

Bitmap& Bitmap::operator=(Bitmap&& other) noexcept {
  if (this != &other) {
    // Frees the bitmap already held before taking over the other one's.
    if (handle_) DeleteObject(handle_);
    handle_ = std::exchange(other.handle_, nullptr);
    bits_ = std::exchange(other.bits_, nullptr);
    width_ = std::exchange(other.width_, 0);
    height_ = std::exchange(other.height_, 0);
  }
  return *this;
}

Bitmap Bitmap::FromHandle(HBITMAP source) {
  BITMAP info{};
  // A null or unreadable handle yields an empty bitmap.
  if (!source || !GetObjectW(source, sizeof info, &info)) return {};
  // abs takes the row count whatever the sign of the reported height.
  Bitmap copy(info.bmWidth, std::abs(info.bmHeight));
  HDC src = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(src, source);
  {
    // The canvas is scoped so that its destructor deselects the copy's bitmap and deletes its DC
    // before the copy is returned.
    Canvas target(copy);
    BitBlt(target.Handle(), 0, 0, copy.width_, copy.height_, src, 0, 0, SRCCOPY);
  }
  SelectObject(src, old);
  DeleteDC(src);
  return copy;
}

Bitmap Bitmap::LoadFromFile(const std::string& path) {
  HBITMAP h = static_cast<HBITMAP>(
      LoadImageW(nullptr, Widen(path).c_str(), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
  if (!h) ThrowLastError("LoadImage", path);
  Bitmap copy = FromHandle(h);
  // FromHandle made its own pixels, so the loaded handle is no longer needed.
  DeleteObject(h);
  return copy;
}

Bitmap Bitmap::LoadFromResource(HINSTANCE module, const std::string& name) {
  HBITMAP h = static_cast<HBITMAP>(
      LoadImageW(module, Widen(name).c_str(), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  if (!h) ThrowLastError("LoadImage", name);
  Bitmap copy = FromHandle(h);
  DeleteObject(h);
  return copy;
}

Bitmap Bitmap::Clone() const {
  if (!handle_) return {};
  Bitmap copy(width_, height_);
  // Flushes pending GDI drawing into the section's memory before reading the raw bits. Pixel and
  // SetPixel do the same.
  GdiFlush();
  std::memcpy(copy.bits_, bits_, static_cast<size_t>(width_) * height_ * sizeof *bits_);
  return copy;
}

COLORREF Bitmap::Pixel(int x, int y) const {
  // Coordinates outside the bitmap, or an empty bitmap, give CLR_INVALID.
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return CLR_INVALID;
  GdiFlush();
  const std::uint32_t p = bits_[static_cast<size_t>(y) * width_ + x];
  return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF);
}

void Bitmap::SetPixel(int x, int y, COLORREF c) {
  // Writes outside the bitmap, or to an empty bitmap, are ignored.
  if (!bits_ || x < 0 || y < 0 || x >= width_ || y >= height_) return;
  GdiFlush();
  bits_[static_cast<size_t>(y) * width_ + x] = ToPixel(c);
}

// --- Canvas ---

Canvas::Canvas(HDC dc) : dc_(dc), saved_(SaveDC(dc)) {}

Canvas::Canvas(Bitmap& target) : dc_(CreateCompatibleDC(nullptr)) {
  // A non-null ownDc_ marks the DC as made here; the destructor then reselects the old bitmap and
  // deletes it. SaveDC runs after the selection, so RestoreDC keeps the bitmap selected.
  ownDc_ = dc_;
  oldBitmap_ = SelectObject(dc_, target.Handle());
  saved_ = SaveDC(dc_);
}

// Undoes font, clip and background-mode changes made through the canvas before any owned DC is
// torn down.
Canvas::~Canvas() {
  RestoreDC(dc_, saved_);
  if (ownDc_) {
    SelectObject(ownDc_, oldBitmap_);
    DeleteDC(ownDc_);
  }
}

void Canvas::SetFont(const Font& font) {
  SelectObject(dc_, font.Handle());
  SetTextColor(dc_, ColorToRGB(font.color));
}

void Canvas::Fill(const Bounds& r, Color c) {
  const RECT rc{r.left, r.top, r.right(), r.bottom()};
  ::FillRect(dc_, &rc, BrushOf(c));
}

void Canvas::Frame(const Bounds& r, Color c) {
  const RECT rc{r.left, r.top, r.right(), r.bottom()};
  ::FrameRect(dc_, &rc, BrushOf(c));
}

void Canvas::WriteText(int x, int y, const std::string& text) {
  const std::wstring w = Widen(text);
  SetBkMode(dc_, TRANSPARENT);
  ::TextOutW(dc_, x, y, w.c_str(), static_cast<int>(w.size()));
}

void Canvas::WriteText(const Bounds& r, const std::string& text, UINT format) {
  std::wstring w = Widen(text);
  RECT rc{r.left, r.top, r.right(), r.bottom()};
  SetBkMode(dc_, TRANSPARENT);
  ::DrawTextW(dc_, w.data(), static_cast<int>(w.size()), &rc, format);
}

SIZE Canvas::TextSize(const std::string& text) {
  const std::wstring w = Widen(text);
  SIZE s{};
  GetTextExtentPoint32W(dc_, w.c_str(), static_cast<int>(w.size()), &s);
  return s;
}

void Canvas::Draw(int x, int y, const Bitmap& picture) {
  // Drawing at natural size is a stretch to the picture's own dimensions.
  StretchDraw({x, y, picture.Width(), picture.Height()}, picture);
}

void Canvas::StretchDraw(const Bounds& r, const Bitmap& picture) {
  // An empty picture or an empty target rectangle draws nothing.
  if (picture.Empty() || r.width <= 0 || r.height <= 0) return;
  HDC src = CreateCompatibleDC(dc_);
  HGDIOBJ old = SelectObject(src, picture.Handle());
  // HALFTONE gives smoother scaling, and the Win32 rules for it require resetting the brush origin
  // afterwards.
  SetStretchBltMode(dc_, HALFTONE);
  SetBrushOrgEx(dc_, 0, 0, nullptr);
  ::StretchBlt(dc_, r.left, r.top, r.width, r.height, src, 0, 0, picture.Width(), picture.Height(), SRCCOPY);
  SelectObject(src, old);
  DeleteDC(src);
}

}  // namespace kit::forms
