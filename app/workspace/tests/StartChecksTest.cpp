// The display and disk checks at the photo program's start.
#include "app/workspace/StartChecks.h"

#include <gtest/gtest.h>

using namespace kestrune;

namespace {

// One megabyte in bytes, 2 to the 20th.
constexpr std::int64_t MB = 1048576;

// One table row: a name for the case, the display's colour depth in bits, the free disk bytes (-1
// when unreadable), the expected check, whether it ends the start, and how its message begins.
struct CheckCase {
  const char* what;
  int bits;
  std::int64_t free;
  StartCheck check;
  bool ends;
  const char* messageStart;
};

// Lets gtest name a failing case by its description instead of dumping the struct's bytes.
void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.what; }

class StartCheckTable : public ::testing::TestWithParam<CheckCase> {};

TEST_P(StartCheckTable, GivesItsMessageAndSaysWhetherTheStartEnds) {
  const CheckCase& c = GetParam();
  const StartCheckResult r = CheckDisplayAndDisk(c.bits, c.free);
  EXPECT_EQ(r.check, c.check);
  EXPECT_EQ(r.endsStart(), c.ends);
  // rfind from position 0 returns 0 only when the message begins with messageStart. An empty
  // messageStart therefore matches any message, including an empty one.
  EXPECT_EQ(r.message.rfind(c.messageStart, 0), 0u) << r.message;
}

// The rows pin the disk boundaries. 20 MB - 1 ends the start, while exactly 20 MB only warns.
// Below 50 MB warns, 60 MB passes, and an unknown size of -1 passes.
INSTANTIATE_TEST_SUITE_P(
    Table, StartCheckTable,
    ::testing::Values(
        CheckCase{"256 colours end the start whatever the disk", 8, 60 * MB, StartCheck::LowColour, true,
                  "Windows is currently set to display only 256 colors.  To run Kestrune"},
        CheckCase{"16 bits are enough", 16, 60 * MB, StartCheck::Passed, false, ""},
        CheckCase{"10 MB free end the start", 32, 10 * MB, StartCheck::TooLittleSpace, true,
                  "Kestrune requires a minimum of 20MB free space on your hard drive."},
        CheckCase{"one byte under 20 MB ends it", 32, 20 * MB - 1, StartCheck::TooLittleSpace, true,
                  "Kestrune requires a minimum of 20MB"},
        CheckCase{"exactly 20 MB only warns", 32, 20 * MB, StartCheck::LittleSpace, false, "There is less than 50MB"},
        CheckCase{"30 MB warn and go on", 24, 30 * MB, StartCheck::LittleSpace, false,
                  "There is less than 50MB of free disk space available on your system drive."},
        CheckCase{"60 MB pass", 32, 60 * MB, StartCheck::Passed, false, ""},
        CheckCase{"free space that cannot be read is not held against the start", 32, -1, StartCheck::Passed, false,
                  ""}));

}  // namespace
