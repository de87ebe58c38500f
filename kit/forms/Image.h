// Pictures and custom drawing: an image control showing a bitmap, and a paint box drawn by its form.
#pragma once

#include "kit/forms/Control.h"

#include <functional>

namespace kit::forms {

class Image : public Control {
 public:
  explicit Image(Component* owner, Control* parent = nullptr);
  const Bitmap& Picture() const noexcept { return picture_; }
  // Takes the picture (pass Clone() to keep one's own); auto-sized images take its size.
  void SetPicture(Bitmap picture);
  void SetStretch(bool on);
  // Stretched pictures keep their proportions.
  void SetProportional(bool on);
  void SetCenter(bool on);
  void SetAutoSize(bool on);

 protected:
  void Paint(Canvas& canvas) override;

 private:
  Bitmap picture_;
  bool stretch_ = false, proportional_ = false, center_ = false, autoSize_ = false;
};

class PaintBox : public Control {
 public:
  explicit PaintBox(Component* owner, Control* parent = nullptr);
  // Draws the box; the background already has the box's colour.
  std::function<void(Canvas& canvas)> OnPaint;

 protected:
  void Paint(Canvas& canvas) override;
};

}  // namespace kit::forms
