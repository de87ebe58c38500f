// A synthetic portrait for the red-eye tests: a skin-coloured face patch on grey, with one red eye.
#pragma once

#include "redeye/tests/TestDib.h"

namespace face {

constexpr Bgr kBackground{90, 90, 90};  // never redder than its other channels
constexpr Bgr kSkin{120, 150, 220};     // redness 1.47: enough to be worked on, too little to be an eye
constexpr Bgr kEyeRed{40, 40, 200};     // redness 5
constexpr int kWidth = 80, kHeight = 60;
constexpr RECT kFace{10, 5, 70, 55};
constexpr int kEyeX = 40, kEyeY = 28, kEyeRadius = 5;
constexpr RECT kSelection{20, 12, 62, 46};  // around the eye, inside the face, off the picture's middle

void Paint(TestDib& dib);

}  // namespace face
