// The built resource library holds every string the program uses (with the parameters its callers fill)
// and nothing else, every picture as a baseline JPEG of a sensible size, and the terms of service.
#include "app/Identity.h"
#include "app/ResourceStrings.h"
#include "app/resources/ResourceIds.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kestrune {
namespace {

// One row of the string table: its name, its resource id, and how many %s parameters its text
// takes.
struct StringEntry {
  const char* name;
  unsigned id;
  int parameters;
};

// Each KR_STRING line of the include file becomes a row here. The text argument is dropped, so the
// tests check the library's strings rather than the source text.
constexpr StringEntry kStrings[] = {
#define KR_STRING(name, id, parameters, text) {#name, id, parameters},
#include "app/resources/StringTable.inc"
#undef KR_STRING
};

class ResourceLibraryTest : public ::testing::Test {
 protected:
  // Every test needs the resource library that InitialCode loads.
  void SetUp() override {
    InitialCode();
    ASSERT_NE(ResourceLibrary(), nullptr);
  }
};

// Counts occurrences that do not overlap, resuming the search after each match. For example,
// CountOf("a %s %s", "%s") gives 2.
int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

TEST_F(ResourceLibraryTest, EveryStringIdIsThereWithItsParameters) {
  std::set<unsigned> ids;
  for (const StringEntry& e : kStrings) {
    // A repeated id is reported but the loop goes on.
    EXPECT_TRUE(ids.insert(e.id).second) << e.name << " repeats id " << e.id;
    const std::optional<std::string> text = LookupResourceString(ResourceLibrary(), e.id);
    ASSERT_TRUE(text) << e.name << " (" << e.id << ") is missing";
    EXPECT_TRUE(kit::IsValidUtf8(*text)) << e.name;
    EXPECT_EQ(CountOf(*text, "%s"), e.parameters) << e.name << ": " << *text;
    // Because every "%" is counted against the parameter count, any percent sign outside a %s,
    // such as "%d" or a literal "100%", fails.
    EXPECT_EQ(CountOf(*text, "%"), e.parameters) << e.name << " has a stray %: " << *text;
    EXPECT_EQ(LoadStrFromRes(e.id), *text);
  }
}

// Every string of the library, found block by block (16 ids to a block).
BOOL CALLBACK CollectBlock(HMODULE library, LPCWSTR, LPWSTR name, LONG_PTR found) {
  // String blocks are named by integer ids; a block with a text name is skipped.
  if (!IS_INTRESOURCE(name)) return TRUE;
  // Block n holds ids (n-1)*16 to (n-1)*16+15; for example, block 63 holds 992 to 1007. Each id is
  // probed so that empty slots in a block are not counted.
  const unsigned first = (static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)) - 1) * 16;
  for (unsigned id = first; id < first + 16; ++id)
    if (LookupResourceString(library, id)) reinterpret_cast<std::set<unsigned>*>(found)->insert(id);
  return TRUE;
}

TEST_F(ResourceLibraryTest, NoStringOutsideTheTable) {
  std::set<unsigned> found;
  EnumResourceNamesW(ResourceLibrary(), MAKEINTRESOURCEW(6) /* RT_STRING */, CollectBlock,
                     reinterpret_cast<LONG_PTR>(&found));
  std::set<unsigned> listed;
  for (const StringEntry& e : kStrings) listed.insert(e.id);
  // Equal sets mean no listed id is missing and the library holds no extra string.
  EXPECT_EQ(found, listed);
}

TEST_F(ResourceLibraryTest, MissingIdsAndParameters) {
  EXPECT_EQ(LoadStrFromRes(999), "Res Error, Obj: 999");
  // An id that has no string in the library gives the error text with its number.
  EXPECT_EQ(LoadStrFromRes(res::IdentityCustomVersion), "Res Error, Obj: 12");
  EXPECT_EQ(LoadStrFromRes_Param(999, "x"), "Res Error, Obj: 999");
  EXPECT_EQ(LoadStrFromRes_Param(res::MainFileMissing, "C:\\Photos\\a.jpg"),
            "The photo C:\\Photos\\a.jpg could not be found.  It may have been moved or deleted by another program.");
  // A text without %s ignores the value it is given.
  EXPECT_EQ(LoadStrFromRes_Param(res::MainFolderEmpty, "unused"), LoadStrFromRes(res::MainFolderEmpty));

  struct Case {
    const char* text;
    const char* value;
    const char* expected;
  };
  // SubstituteParam replaces only the first "%s", inserts the value literally, and leaves every
  // other "%" sequence as it is.
  const Case cases[] = {
      {"no place", "x", "no place"},
      {"%s", "C:\\100%\\%s.jpg", "C:\\100%\\%s.jpg"},  // the value is taken as it is
      {"100% of %s", "them", "100% of them"},         // another "%" cannot raise
      {"%s and %s", "a", "a and %s"},                 // once
      {"%d %s", "a", "%d a"},
      {"", "x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(SubstituteParam(c.text, c.value), c.expected) << c.text;
}

struct JpegShape {
  int width = 0;
  int height = 0;
  bool baseline = false;
};

// The frame header of a JPEG file, walking its markers.
JpegShape ShapeOf(const std::vector<std::uint8_t>& b) {
  JpegShape shape;
  // Requires the start-of-image marker at the front and the end-of-image marker at the back.
  // Anything else gives a shape of zero size that is not baseline.
  if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8 || b[b.size() - 2] != 0xFF || b[b.size() - 1] != 0xD9) return shape;
  // Walks the segments while each one starts with 0xFF. The nine-byte margin covers reading the
  // frame header fields.
  for (std::size_t i = 2; i + 9 < b.size() && b[i] == 0xFF;) {
    const std::uint8_t marker = b[i + 1];
    // The segment length is big-endian and counts its own two bytes but not the marker, hence the
    // step of 2 + length.
    const std::size_t length = b[i + 2] << 8 | b[i + 3];
    // 0xC0 marks a baseline frame and 0xC2 a progressive one. The frame header stores the height
    // before the width.
    if (marker == 0xC0 || marker == 0xC2) {
      shape.baseline = marker == 0xC0;
      shape.height = b[i + 5] << 8 | b[i + 6];
      shape.width = b[i + 7] << 8 | b[i + 8];
      return shape;
    }
    i += 2 + length;
  }
  return shape;
}

TEST_F(ResourceLibraryTest, PicturesAreBaselineJpegs) {
  // Expected width and height for each picture; every picture in a group list shares one size.
  std::map<std::string, std::pair<int, int>> sizes = {{res::kSplashPicture, {500, 359}},
                                                       {res::kNewAlbumPicture, {96, 96}}};
  for (const char* name : res::kScreenSaverSamples) sizes[name] = {320, 240};
  for (const char* name : res::kWizardPictures) sizes[name] = {160, 300};
  for (const char* name : res::kSelectionPictures) sizes[name] = {140, 160};
  for (const char* name : res::kUploadPromotions) sizes[name] = {300, 90};
  for (const auto& [name, size] : sizes) {
    const JpegShape shape = ShapeOf(LoadJPEGFromRes(name));
    EXPECT_TRUE(shape.baseline) << name;
    EXPECT_EQ(shape.width, size.first) << name;
    EXPECT_EQ(shape.height, size.second) << name;
  }
  EXPECT_TRUE(LoadJPEGFromRes("NOSUCHPICTURE").empty());
  // A text resource is not found when looked up as a picture.
  EXPECT_TRUE(LoadJPEGFromRes(res::kTermsOfServiceText).empty());  // a text is no picture
}

TEST_F(ResourceLibraryTest, TermsOfService) {
  const std::optional<std::string> terms = LoadTextFromRes(res::kTermsOfServiceText);
  ASSERT_TRUE(terms);
  EXPECT_TRUE(kit::IsValidUtf8(*terms));
  // rfind at position 0 checks that the text starts with the heading.
  EXPECT_EQ(terms->rfind("ZELVO ONLINE PHOTO SERVICE - TERMS OF SERVICE", 0), 0u);
  EXPECT_GT(terms->size(), 1000u);
  EXPECT_FALSE(LoadTextFromRes("NOSUCHTEXT"));
}

}  // namespace
}  // namespace kestrune
