// Image lists.
#include "kit/forms/ImageList.h"

#include "kit/win/Win32Error.h"

namespace kit::forms {

ImageList::ImageList(Component* owner, int width, int height)
    : Component(owner),
      list_(ImageList_Create(width, height, ILC_COLOR24 | ILC_MASK, 4, 4)),
      width_(width),
      height_(height) {
  // A list that cannot be created throws instead of leaving a null handle.
  if (!list_) ThrowLastError("ImageList_Create");
}

ImageList::~ImageList() { ImageList_Destroy(list_); }

int ImageList::Count() const { return ImageList_GetImageCount(list_); }

int ImageList::Add(const Bitmap& picture) {
  // An empty picture adds nothing and returns -1.
  if (picture.Empty()) return -1;
  // The list keeps copies: the bitmap may be selected nowhere and stays the caller's.
  return ImageList_Add(list_, picture.Handle(), nullptr);
}

int ImageList::AddMasked(const Bitmap& picture, Color mask) {
  if (picture.Empty()) return -1;
  Bitmap copy = picture.Clone();  // ImageList_AddMasked changes the bitmap it is given
  return ImageList_AddMasked(list_, copy.Handle(), ColorToRGB(mask));
}

void ImageList::Clear() { ImageList_RemoveAll(list_); }

// ILD_TRANSPARENT draws through the mask, so masked pixels keep whatever the DC already holds.
void ImageList::Draw(HDC dc, int x, int y, int index) const { ImageList_Draw(list_, index, dc, x, y, ILD_TRANSPARENT); }

Bitmap ImageList::GetBitmap(int index, Color background) const {
  // A negative or too-large index gives an empty bitmap.
  if (index < 0 || index >= Count()) return {};
  Bitmap picture(width_, height_, background);
  Canvas canvas(picture);
  // The image is drawn over a bitmap already filled with the background colour, so transparent
  // pixels show that colour.
  Draw(canvas.Handle(), 0, 0, index);
  return picture;
}

}  // namespace kit::forms
