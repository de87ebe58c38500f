// A list of equally sized pictures (button faces, row icons), drawn by index.
#pragma once

#include "kit/forms/Component.h"
#include "kit/forms/Graphics.h"

#include <commctrl.h>

namespace kit::forms {

class ImageList : public Component {
 public:
  ImageList(Component* owner, int width = 16, int height = 16);
  ~ImageList() override;

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  int Count() const;
  // Adds the picture (a strip of images side by side when it is wider); returns the first new index.
  int Add(const Bitmap& picture);
  // The same, with every pixel of the mask colour transparent.
  int AddMasked(const Bitmap& picture, Color mask);
  void Clear();
  void Draw(HDC dc, int x, int y, int index) const;
  // Image index on a bitmap of the list's size, over a background colour; empty for a bad index.
  Bitmap GetBitmap(int index, Color background) const;
  HIMAGELIST Handle() const noexcept { return list_; }

 private:
  HIMAGELIST list_;
  int width_, height_;
};

}  // namespace kit::forms
