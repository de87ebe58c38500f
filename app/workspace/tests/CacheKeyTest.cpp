// Cache keys: the examples the thumbnail cache's file names are known by, and the byte-level rules.
#include "app/workspace/CacheKey.h"
#include "app/workspace/tests/TestTimes.h"

#include <gtest/gtest.h>

namespace kestrune {
namespace {

TDateTime Local(WORD y, WORD mo, WORD d, WORD h, WORD mi, WORD s) {
  return DateTimeFromSystemTime(testing::LocalTime(y, mo, d, h, mi, s));
}

TEST(CacheKey, HashAndWordSum) {
  struct Case {
    std::string text;
    std::uint32_t hash;
    std::uint16_t sum;
  };
  const Case cases[] = {
      {"", 0, 0},
      {"a", 97, 0x6100},  // one word: three length bytes and the character
      {"ab", 97 * 31 + 98, 0x6261},
      {"abc", 96354, 610},
      // Two words: "bcde", then the last three length bytes with "a".
      {"abcde", ((((97u * 31 + 98) * 31 + 99) * 31 + 100) * 31 + 101) & 0x07FFFFFF, 0xA506},
      {"C:\\Photos\\IMG_0001.JPG", 70769094, 23185},
      {"\xC3\xA9", (0xC3u * 31 + 0xA9) & 0x07FFFFFF, 0xA9C3},  // bytes count as unsigned
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextHash31(c.text), c.hash) << c.text;
    EXPECT_EQ(TextWordSum16(c.text), c.sum) << c.text;
  }
  EXPECT_LE(TextHash31(std::string(300, '\xFF')), 0x07FFFFFFu);
}

TEST(CacheKey, KeysOfPathAndDate) {
  const std::string path = "C:\\Photos\\IMG_0001.JPG";
  EXPECT_EQ(MakeCacheKey(path, Local(2003, 6, 15, 14, 30, 0)), "7076909478760417F23185");
  EXPECT_EQ(MakeCacheKey(path, 0), "70769094F23185");
  EXPECT_EQ(MakeCacheKey("abc", Local(2003, 6, 15, 0, 0, 0)), "9635478700000F610");
  EXPECT_NE(MakeCacheKey(path, Local(2003, 6, 15, 14, 30, 2)), MakeCacheKey(path, Local(2003, 6, 15, 14, 30, 0)));
}

}  // namespace
}  // namespace kestrune
