// Pictures for the forms: JPEG pictures of the resource library, and the program's own bitmaps.
#pragma once

#include "app/workspace/QPanel.h"
#include "kit/forms/Graphics.h"
#include "kit/forms/Image.h"

#include <cstdint>
#include <span>
#include <string>

namespace kestrune {

// A JPEG picture as a bitmap for the forms; empty when it cannot be decoded.
kit::forms::Bitmap PictureFromJpeg(std::span<const std::uint8_t> bytes);

// Loads the JPEG resource of the resource library into the picture control; on any failure the control
// keeps what it showed.
void LoadJPEGFromRes(const std::string& name, kit::forms::Image& picture);

// A bitmap resource of the program file itself; empty when it is missing.
kit::forms::Bitmap ProgramBitmap(const char* name);

// A piece of a bitmap.
kit::forms::Bitmap SliceOf(const kit::forms::Bitmap& source, int left, int top, int width, int height);

// Frames a panel with the eight pieces of a square frame picture: corners of (size - 1) / 2 pixels round
// a middle row and column of one pixel. Nothing for an empty picture.
void FrameWith(TQPanel& panel, const kit::forms::Bitmap& frame);

}  // namespace kestrune
