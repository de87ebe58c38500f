// A second program for the one-copy tests: runs the start-mode parser as the program block does (ending the
// process where it says so) and exits with 10 + the mode, plus 100 when it got the semaphore. With a third
// argument it first holds the semaphore until the named event is set.
// Usage: ss_mode_helper BASE_NAME FIRST [SECOND [HOLD_EVENT]]
#include "app/screensaver/SS_Init.h"
#include "kit/text/Utf.h"

#include <windows.h>

#include <string>

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string second = argc > 3 ? argv[3] : "";
  kestrune::TStartMode mode;
  kit::UniqueKernelHandle semaphore = kestrune::GetScreenSaverMode(argv[2], second, argv[1], true, mode);
  if (argc > 4) {
    kit::UniqueKernelHandle release(OpenEventW(SYNCHRONIZE, FALSE, kit::Widen(argv[4]).c_str()));
    if (release) WaitForSingleObject(release.get(), 60000);
  }
  return 10 + static_cast<int>(mode) + (semaphore ? 100 : 0);
}
