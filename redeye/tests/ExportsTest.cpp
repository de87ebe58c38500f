// The DLL's face to callers: its export table, the pointer and global-block forms, and the bitmaps and
// blocks it refuses without touching them.
#include "kit/win/ExportTable.h"
#include "redeye/tests/FacePhoto.h"
#include "redeye/tests/RedEyeApi.h"
#include "redeye/tests/TestDib.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Returns the process-wide binding; the first call loads the DLL and throws if it or an export is
// missing, which fails the test that made it.
const RedEyeApi& Api() { return RedEyeApi::Get(); }

// Drops the first sizeof(BITMAPINFOHEADER) bytes, 40, of a Bytes() or GlobalBytes() result,
// leaving only the pixel rows. The guarded DIB's biSize is the distance to its pixels, while a
// packed block's biSize is 40, so headers would differ even when the pixels match.
std::vector<std::uint8_t> Rows(const std::vector<std::uint8_t>& dibBytes) {
  return {dibBytes.begin() + sizeof(BITMAPINFOHEADER), dibBytes.end()};
}

// A lock count of zero means every GlobalLock the DLL made was matched by a GlobalUnlock, on
// refusal as well as on success.
bool Unlocked(HGLOBAL block) { return (GlobalFlags(block) & GMEM_LOCKCOUNT) == 0; }

// A named header corruption applied to an otherwise valid painted DIB; the captureless lambdas
// below convert to the plain function pointer.
struct Spoiler {
  const char* what;
  void (*spoil)(BITMAPINFOHEADER&);
};

// The names are sorted so their order in the table does not matter. Any extra or missing export
// fails the comparison.
TEST(Exports, ExportsExactlyTheFourCorrectionFunctions) {
  std::vector<std::string> names;
  for (const auto& e : kit::ReadExports(Api().module)) names.push_back(e.name);
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"hPctFixRedEye", "hPctFixRedEye2", "pPctFixRedEye", "pPctFixRedEye2"}));
}

TEST(Exports, PointerFormRefusesAnythingButAPlain24BitDib) {
  // A null header must be refused with -1 by both pointer entry points.
  EXPECT_EQ(Api().pPctFixRedEye2(nullptr, face::kSelection, 2, 2), -1);
  EXPECT_EQ(Api().pPctFixRedEye(nullptr, face::kSelection), -1);
  const Spoiler cases[] = {
      {"32-bit", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
      {"8-bit", [](BITMAPINFOHEADER& h) { h.biBitCount = 8; }},
      {"colour table count", [](BITMAPINFOHEADER& h) { h.biClrUsed = 1; }},
      {"more rows than memory can hold", [](BITMAPINFOHEADER& h) { h.biWidth = h.biHeight = 0x7fffffff; }},
  };
  // Each case gets a freshly painted DIB, so one spoiler cannot carry into the next. The width and
  // height of 0x7fffffff make stride times height exceed any allocation, and the call must refuse
  // that rather than walk off the rows. Walking past the last row would hit TestDib's inaccessible
  // page.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDib dib(face::kWidth, face::kHeight);
    face::Paint(dib);
    c.spoil(*dib.header());
    // Taken after spoiling. A refusal that writes any header field or pixel changes these bytes
    // and fails the check below.
    const auto before = dib.Bytes();
    EXPECT_EQ(Api().pPctFixRedEye2(dib.header(), face::kSelection, 2, 2), -1);
    EXPECT_EQ(Api().pPctFixRedEye(dib.header(), face::kSelection), -1);
    EXPECT_EQ(dib.Bytes(), before);
  }
}

TEST(Exports, GlobalFormRefusesBlocksItCannotLockOrThatDoNotHoldTheirRows) {
  EXPECT_EQ(Api().hPctFixRedEye2(nullptr, face::kSelection, 2, 2), -1);
  EXPECT_EQ(Api().hPctFixRedEye(nullptr, face::kSelection), -1);

  // A discardable block, once discarded, keeps its handle but has no memory, so GlobalLock returns
  // null. The ASSERTs confirm this state before both forms are required to return -1.
  HGLOBAL discarded = GlobalAlloc(GMEM_MOVEABLE | GMEM_DISCARDABLE, 4096);
  ASSERT_NE(discarded, nullptr);
  ASSERT_EQ(GlobalDiscard(discarded), discarded);
  ASSERT_EQ(GlobalLock(discarded), nullptr);
  EXPECT_EQ(Api().hPctFixRedEye2(discarded, face::kSelection, 2, 2), -1);
  EXPECT_EQ(Api().hPctFixRedEye(discarded, face::kSelection), -1);
  GlobalFree(discarded);

  // Being 16 zeroed bytes, the block is smaller than a 40-byte header. The form must refuse it and
  // still leave it unlocked.
  HGLOBAL tiny = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);  // not even a header
  EXPECT_EQ(Api().hPctFixRedEye2(tiny, face::kSelection, 2, 2), -1);
  EXPECT_TRUE(Unlocked(tiny));
  GlobalFree(tiny);

  // Growing the height by 2, or its magnitude for top-down storage, claims two rows the block does
  // not hold. Adding 4096 to biSize moves the start of the pixels past the block's end.
  const Spoiler cases[] = {
      {"32-bit", [](BITMAPINFOHEADER& h) { h.biBitCount = 32; }},
      {"colour table count", [](BITMAPINFOHEADER& h) { h.biClrUsed = 2; }},
      {"rows beyond the block", [](BITMAPINFOHEADER& h) { h.biHeight += 2; }},
      {"top-down rows beyond the block", [](BITMAPINFOHEADER& h) { h.biHeight = -(h.biHeight + 2); }},
      {"pixels beyond the block", [](BITMAPINFOHEADER& h) { h.biSize += 4096; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestDib dib(face::kWidth, face::kHeight);
    face::Paint(dib);
    HGLOBAL block = dib.ToGlobal();
    // The header is spoiled in place and then unlocked, so the test's own lock does not count when
    // Unlocked checks afterwards.
    c.spoil(*static_cast<BITMAPINFOHEADER*>(GlobalLock(block)));
    GlobalUnlock(block);
    // GlobalBytes sizes its read from the TestDib's own dimensions, not from the spoiled header,
    // so the comparison covers the real block contents.
    const auto before = dib.GlobalBytes(block);
    EXPECT_EQ(Api().hPctFixRedEye2(block, face::kSelection, 2, 2), -1);
    EXPECT_EQ(Api().hPctFixRedEye(block, face::kSelection), -1);
    EXPECT_EQ(dib.GlobalBytes(block), before);
    EXPECT_TRUE(Unlocked(block));
    GlobalFree(block);
  }
}

TEST(Exports, EveryFormCorrectsAlike) {
  const struct {
    int strength, mode;
    bool topDown;
  } cases[] = {{1, 2, false}, {1, 2, true}, {2, 0, false}, {0, 1, true}, {2, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "strength " << c.strength << " mode " << c.mode << " top-down " << c.topDown);
    TestDib reference(face::kWidth, face::kHeight, c.topDown);
    face::Paint(reference);
    // The block is copied before the pointer form runs, so it still holds the uncorrected picture.
    HGLOBAL block = reference.ToGlobal(64);  // a block may be larger than its bitmap
    const auto untouched = Rows(reference.Bytes());
    ASSERT_EQ(Api().pPctFixRedEye2(reference.header(), face::kSelection, c.strength, c.mode), 0);
    const auto expected = Rows(reference.Bytes());
    // Without a visible change, agreement between the forms would prove nothing.
    ASSERT_NE(expected, untouched);

    EXPECT_EQ(Api().hPctFixRedEye2(block, face::kSelection, c.strength, c.mode), 0);
    EXPECT_EQ(Rows(reference.GlobalBytes(block)), expected);
    EXPECT_TRUE(Unlocked(block));
    GlobalFree(block);

    // The short forms are checked against strength 1 and mode 2 only, each on its own fresh copy
    // of the picture.
    if (c.strength == 1 && c.mode == 2) {  // what the two short forms stand for
      TestDib dib(face::kWidth, face::kHeight, c.topDown);
      face::Paint(dib);
      HGLOBAL shortBlock = dib.ToGlobal();
      EXPECT_EQ(Api().pPctFixRedEye(dib.header(), face::kSelection), 0);
      EXPECT_EQ(Rows(dib.Bytes()), expected);
      EXPECT_EQ(Api().hPctFixRedEye(shortBlock, face::kSelection), 0);
      EXPECT_EQ(Rows(dib.GlobalBytes(shortBlock)), expected);
      EXPECT_TRUE(Unlocked(shortBlock));
      GlobalFree(shortBlock);
    }
  }
}

}  // namespace
