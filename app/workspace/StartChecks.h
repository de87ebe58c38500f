// The display and disk checks of the photo program's start: too few colours or too little free space on
// the temporary folder's drive end the start; little free space only warns.
#pragma once

#include <cstdint>
#include <string>

namespace kestrune {

inline constexpr int kMinimumBitsPerPixel = 16;
inline constexpr std::int64_t kRequiredFreeBytes = 20971520;  // 20 MB
inline constexpr std::int64_t kAdvisedFreeBytes = 52428800;   // 50 MB

enum class StartCheck {
  Passed,
  LowColour,       // the start ends (the grid switches to its low-colour display first)
  TooLittleSpace,  // the start ends
  LittleSpace,     // a warning; the start goes on
};

struct StartCheckResult {
  StartCheck check = StartCheck::Passed;
  std::string message;  // the information box shown; empty when passed
  bool endsStart() const { return check == StartCheck::LowColour || check == StartCheck::TooLittleSpace; }
};

// freeBytes below 0: the free space could not be read, and the disk checks pass.
StartCheckResult CheckDisplayAndDisk(int bitsPerPixel, std::int64_t freeBytes);

}  // namespace kestrune
