// Animation controls.
#include "kit/forms/Animate.h"

#include "kit/text/Utf.h"

#include <commctrl.h>

namespace kit::forms {

// The window is created at once with a 100 x 80 default box, centred and transparent, drawn in its
// parent's colour.
Animate::Animate(Component* owner, Control* parent) : Control(owner, parent) {
  SetParentColor(true);
  CreateParams p;
  p.className = ANIMATE_CLASSW;
  p.style |= ACS_CENTER | ACS_TRANSPARENT;
  p.bounds = {0, 0, 100, 80};
  CreateWnd(p);
}

// ACM_OPENW returns nonzero when the clip was opened.
bool Animate::Open(const std::string& fileName) {
  return SendMessageW(Handle(), ACM_OPENW, 0, reinterpret_cast<LPARAM>(Widen(fileName).c_str())) != 0;
}

// MAKELONG packs from into the low word and to into the high word, so both are cut to 16 bits and
// -1 becomes 0xFFFF.
void Animate::Play(int from, int to, int repeat) {
  SendMessageW(Handle(), ACM_PLAY, static_cast<WPARAM>(repeat), MAKELONG(from, to));
}

void Animate::Stop() { SendMessageW(Handle(), ACM_STOP, 0, 0); }

}  // namespace kit::forms
