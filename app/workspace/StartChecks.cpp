// The display and disk checks of the photo program's start.
#include "app/workspace/StartChecks.h"

namespace kestrune {

StartCheckResult CheckDisplayAndDisk(int bitsPerPixel, std::int64_t freeBytes) {
  if (bitsPerPixel < kMinimumBitsPerPixel)
    return {StartCheck::LowColour,
            "Windows is currently set to display only 256 colors.  To run Kestrune you will need to change this "
            "settings to 65,536 (16 bit) colors.  To do this, use the Display icon under Start Menu|Settings|Control "
            "Panel."};
  // A drive whose free space cannot be read is not held against the start.
  if (freeBytes < 0) return {};
  if (freeBytes < kRequiredFreeBytes)
    return {StartCheck::TooLittleSpace,
            "Kestrune requires a minimum of " + std::to_string(kRequiredFreeBytes / 1048576) +
                "MB free space on your hard drive.  Please delete unwanted files and try Kestrune again."};
  if (freeBytes < kAdvisedFreeBytes)
    return {StartCheck::LittleSpace,
            "There is less than " + std::to_string(kAdvisedFreeBytes / 1048576) +
                "MB of free disk space available on your system drive.  This may cause programs to perform "
                "unreliably.  It is recommended that you delete some unwanted files before continuing to use "
                "Kestrune."};
  return {};
}

}  // namespace kestrune
