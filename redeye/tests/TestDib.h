// Synthetic 24-bit DIBs for the red-eye tests and benchmark. The pixels sit between inaccessible pages
// (and the header a page away from them), so touching a row outside the bitmap faults at once.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Bgr {
  std::uint8_t b, g, r;
  bool operator==(const Bgr&) const = default;
};

class TestDib {
 public:
  TestDib(int width, int height, bool topDown = false);
  ~TestDib();
  TestDib(const TestDib&) = delete;
  TestDib& operator=(const TestDib&) = delete;

  BITMAPINFOHEADER* header() const { return header_; }
  int width() const { return width_; }
  int height() const { return height_; }

  // Image coordinates: row 0 is the top of the picture, whatever the storage order.
  Bgr Get(int x, int y) const;
  void Set(int x, int y, Bgr c);
  void Fill(int left, int top, int right, int bottom, Bgr c);  // right and bottom exclusive
  void Disc(int cx, int cy, int radius, Bgr c);

  std::vector<Bgr> Picture() const;             // every pixel, row 0 first
  std::vector<std::uint8_t> Bytes() const;      // the header and every pixel row, padding included
  void CopyPicture(const TestDib& from);        // same size; storage order may differ

  // A movable global block holding a packed copy (pixels right after a 40-byte header), plus extra bytes.
  HGLOBAL ToGlobal(std::size_t extra = 0) const;
  // The header and rows of such a block, as the bytes Bytes() gives.
  std::vector<std::uint8_t> GlobalBytes(HGLOBAL block) const;

 private:
  std::uint8_t* Row(int y) const;

  std::uint8_t* base_ = nullptr;
  BITMAPINFOHEADER* header_ = nullptr;
  std::uint8_t* pixels_ = nullptr;
  int width_, height_;
  std::size_t stride_;
  bool topDown_;
};
