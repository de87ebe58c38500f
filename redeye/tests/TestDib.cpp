// Guarded synthetic DIBs: header page, inaccessible page, pixel rows ending at another inaccessible page.
#include "redeye/tests/TestDib.h"

#include <cstring>
#include <stdexcept>

namespace {

std::size_t PageSize() {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwPageSize;
}

}  // namespace

// The stride rounds 24 bits per pixel up to whole 32-bit words. For width 81, (81 * 24 + 31) / 8 =
// 246, and masking off the low two bits gives 244, one byte more than 81 * 3.
TestDib::TestDib(int width, int height, bool topDown)
    : width_(width), height_(height), stride_(((static_cast<std::size_t>(width) * 24 + 31) / 8) & ~std::size_t{3}),
      topDown_(topDown) {
  const std::size_t page = PageSize();
  // The layout is: page 0 for the header, page 1 inaccessible, pixelPages pages for the rows, and
  // a final inaccessible page. For 80x60 with 4096-byte pages, 14400 bytes need 4 pixel pages, 7
  // pages in all.
  const std::size_t bytes = stride_ * height;
  const std::size_t pixelPages = (bytes + page - 1) / page;
  const std::size_t total = (3 + pixelPages) * page;
  base_ = static_cast<std::uint8_t*>(VirtualAlloc(nullptr, total, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
  if (!base_) throw std::runtime_error("VirtualAlloc failed");
  DWORD old;
  VirtualProtect(base_ + page, page, PAGE_NOACCESS, &old);
  VirtualProtect(base_ + (2 + pixelPages) * page, page, PAGE_NOACCESS, &old);
  // The pixels end exactly where the trailing guard page begins, so reading one byte past the last
  // row faults. The slack before the first row is 1984 bytes in the 80x60 example.
  pixels_ = base_ + (2 + pixelPages) * page - bytes;
  header_ = reinterpret_cast<BITMAPINFOHEADER*>(base_);
  *header_ = {};
  // Set so that header + biSize reaches the pixels across the guard page. For 80x60 that is 6 *
  // 4096 - 14400 = 10176.
  header_->biSize = static_cast<DWORD>(pixels_ - base_);
  header_->biWidth = width;
  header_->biHeight = topDown ? -height : height;
  header_->biPlanes = 1;
  header_->biBitCount = 24;
  header_->biCompression = BI_RGB;
  header_->biSizeImage = static_cast<DWORD>(bytes);
  // Zeroed padding included, so Bytes comparisons do not depend on leftover memory.
  std::memset(pixels_, 0, bytes);
}

// Releases the whole reservation, guard pages included.
TestDib::~TestDib() { VirtualFree(base_, 0, MEM_RELEASE); }

std::uint8_t* TestDib::Row(int y) const {
  // In bottom-up storage, image row 0 is the last stored row.
  return pixels_ + static_cast<std::size_t>(topDown_ ? y : height_ - 1 - y) * stride_;
}

Bgr TestDib::Get(int x, int y) const {
  const std::uint8_t* p = Row(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

void TestDib::Set(int x, int y, Bgr c) {
  std::uint8_t* p = Row(y) + 3 * x;
  p[0] = c.b, p[1] = c.g, p[2] = c.r;
}

void TestDib::Fill(int left, int top, int right, int bottom, Bgr c) {
  for (int y = top; y < bottom; ++y)
    for (int x = left; x < right; ++x) Set(x, y, c);
}

void TestDib::Disc(int cx, int cy, int radius, Bgr c) {
  // Clips to the bitmap and includes points at exactly the radius.
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x)
      if (x >= 0 && y >= 0 && x < width_ && y < height_ && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius)
        Set(x, y, c);
}

std::vector<Bgr> TestDib::Picture() const {
  std::vector<Bgr> out;
  out.reserve(static_cast<std::size_t>(width_) * height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) out.push_back(Get(x, y));
  return out;
}

// Only the 40-byte header is copied, not the gap up to biSize, followed by the rows packed
// together.
std::vector<std::uint8_t> TestDib::Bytes() const {
  const auto* h = reinterpret_cast<const std::uint8_t*>(header_);
  std::vector<std::uint8_t> out(h, h + sizeof(BITMAPINFOHEADER));
  out.insert(out.end(), pixels_, pixels_ + stride_ * height_);
  return out;
}

void TestDib::CopyPicture(const TestDib& from) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) Set(x, y, from.Get(x, y));
}

// The copy's biSize is rewritten to 40, so the pixels follow the header directly. The extra bytes
// are neither copied nor zeroed. The block is returned unlocked, and the caller frees it.
HGLOBAL TestDib::ToGlobal(std::size_t extra) const {
  const std::size_t bytes = stride_ * height_;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(BITMAPINFOHEADER) + bytes + extra);
  if (!block) throw std::runtime_error("GlobalAlloc failed");
  auto* p = static_cast<std::uint8_t*>(GlobalLock(block));
  BITMAPINFOHEADER packed = *header_;
  packed.biSize = sizeof(BITMAPINFOHEADER);
  std::memcpy(p, &packed, sizeof packed);
  std::memcpy(p + sizeof packed, pixels_, bytes);
  GlobalUnlock(block);
  return block;
}

// The read length comes from this TestDib's dimensions, so the block must hold at least 40 bytes
// plus stride times height.
std::vector<std::uint8_t> TestDib::GlobalBytes(HGLOBAL block) const {
  const auto* p = static_cast<const std::uint8_t*>(GlobalLock(block));
  std::vector<std::uint8_t> out(p, p + sizeof(BITMAPINFOHEADER) + stride_ * height_);
  GlobalUnlock(block);
  return out;
}
