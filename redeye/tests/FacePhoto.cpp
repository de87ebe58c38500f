// Paints the synthetic portrait.
#include "redeye/tests/FacePhoto.h"

namespace face {

void Paint(TestDib& dib) {
  dib.Fill(0, 0, dib.width(), dib.height(), kBackground);
  dib.Fill(kFace.left, kFace.top, kFace.right, kFace.bottom, kSkin);
  dib.Disc(kEyeX, kEyeY, kEyeRadius, kEyeRed);
}

}  // namespace face
