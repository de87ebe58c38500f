// The exports of ZerUva2.dll: red-eye correction of a packed 24-bit DIB, given by pointer or as a
// global memory block. C calling convention; 0 for success, -1 for failure; nothing is thrown out.
#include <windows.h>

#include "redeye/FixRedEyeDib.h"

#include <optional>

namespace {

// What the one-argument-pair forms use: normal strength, a region grown from the reddest pixel.
constexpr int kDefaultStrength = 1;
constexpr int kDefaultMode = 2;

// Unlocks a locked global memory block when it goes out of scope.
class GlobalUnlocker {
 public:
  explicit GlobalUnlocker(HGLOBAL block) noexcept : block_(block) {}
  ~GlobalUnlocker() { GlobalUnlock(block_); }
  GlobalUnlocker(const GlobalUnlocker&) = delete;
  GlobalUnlocker& operator=(const GlobalUnlocker&) = delete;

 private:
  HGLOBAL block_;
};

}  // namespace

extern "C" int __cdecl pPctFixRedEye2(BITMAPINFOHEADER* dib, RECT rc, int strength, int mode) {
  try {
    return redeye::FixRedEyeDib(dib, std::nullopt, rc, strength, mode);
  } catch (...) {
    return -1;
  }
}

extern "C" int __cdecl hPctFixRedEye2(HGLOBAL dib, RECT rc, int strength, int mode) {
  try {
    void* header = GlobalLock(dib);
    if (!header) return -1;
    const GlobalUnlocker unlock(dib);
    return redeye::FixRedEyeDib(static_cast<BITMAPINFOHEADER*>(header), GlobalSize(dib), rc, strength, mode);
  } catch (...) {
    return -1;
  }
}

extern "C" int __cdecl pPctFixRedEye(BITMAPINFOHEADER* dib, RECT rc) {
  return pPctFixRedEye2(dib, rc, kDefaultStrength, kDefaultMode);
}

extern "C" int __cdecl hPctFixRedEye(HGLOBAL dib, RECT rc) {
  return hPctFixRedEye2(dib, rc, kDefaultStrength, kDefaultMode);
}
