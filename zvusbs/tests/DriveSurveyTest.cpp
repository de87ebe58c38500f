// The walk over a card's folders: what it counts, which folders mark a camera, and how deep it reads.
#include "zvusbs/DriveSurvey.h"

#include "zvusbs/tests/CardFiles.h"

#include <gtest/gtest.h>

namespace {

using zvusbs::DriveSurvey;
using zvusbs::ScanDriveContents;
using zvusbs_test::CardFile;

// Each test gets a fresh temporary folder, written as a card and removed in TearDown, so no case
// sees another test's files.
class DriveSurveyTest : public ::testing::Test {
 protected:
  void SetUp() override { folder = zvusbs_test::NewTempFolder("zvusbs-survey"); }
  void TearDown() override { zvusbs_test::RemoveTree(folder); }

  // Writes the files under the folder and walks it into a default-constructed survey, so the
  // counts come only from this card.
  DriveSurvey Scan(const std::vector<CardFile>& files) {
    zvusbs_test::WriteCard(folder, files);
    DriveSurvey survey;
    ScanDriveContents(folder, survey);
    return survey;
  }

  std::string folder;
};

TEST_F(DriveSurveyTest, JpegFilesAreKnownByExtensionInAnyCase) {
  struct Case {
    const char* name;
    bool jpeg;
  };
  // Only a final ".jpg" or ".jpeg", in any letter case, makes a JPEG: "h.tar.jpeg" counts because
  // only the last extension matters, while "f.jpg.txt", a bare "jpg" and "i." with nothing after
  // the dot do not. Each case is one file of 10 bytes.
  const Case cases[] = {
      {"a.jpg", true},       {"b.JPG", true},      {"c.Jpeg", true},   {"d.JPEG", true},
      {"e.jpe", false},      {"f.jpg.txt", false}, {"jpg", false},     {"g.jpgx", false},
      {"h.tar.jpeg", true},  {"i.", false},        {"j.png", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DriveSurvey s = Scan({{c.name, 10}});
    EXPECT_EQ(s.fileCount, 1u);
    EXPECT_EQ(s.jpegCount, c.jpeg ? 1u : 0u);
    EXPECT_EQ(s.jpegBytes, c.jpeg ? 10u : 0u);
    // The card is emptied between cases; without this the previous case's file would raise
    // fileCount to 2.
    zvusbs_test::EmptyCard(folder);
  }
}

TEST_F(DriveSurveyTest, CountsAndSumsFilesAtEveryLevel) {
  // All five files count, including the zero-byte one: 100 + 2000 + 3000 + 40 + 0 = 5140 bytes.
  // The three ".jpg"/".JPG" files give 100 + 2000 + 3000 = 5100 JPEG bytes.
  const DriveSurvey s = Scan({{"top.jpg", 100},
                              {"DCIM\\100CAMERA\\IMG_0001.JPG", 2000},
                              {"DCIM\\100CAMERA\\IMG_0002.JPG", 3000},
                              {"MISC\\AUTPRINT.MRK", 40},
                              {"MISC\\deeper\\empty.txt", 0}});
  EXPECT_EQ(s.fileCount, 5u);
  EXPECT_EQ(s.jpegCount, 3u);
  EXPECT_EQ(s.totalBytes, 5140u);
  EXPECT_EQ(s.jpegBytes, 5100u);
  EXPECT_TRUE(s.cameraFolderFound);
}

TEST_F(DriveSurveyTest, FileSizesAboveFourGigabytesCountInFull) {
  // 5 GiB + 3 bytes does not fit in 32 bits, so the sums must be kept in 64 bits; adding the
  // 7-byte note gives the total.
  const ULONGLONG big = 5ull * 1024 * 1024 * 1024 + 3;
  const DriveSurvey s = Scan({{"MOVIE\\clip.jpg", big}, {"note.txt", 7}});
  EXPECT_EQ(s.jpegBytes, big);
  EXPECT_EQ(s.totalBytes, big + 7);
}

TEST_F(DriveSurveyTest, OnlyFoldersNamedExactlyLikeCameraFoldersMarkACamera) {
  struct Case {
    std::vector<CardFile> files;
    bool camera;
  };
  // A camera folder is matched by its whole name and letter case, at any depth, even when it holds
  // only an empty file. "dcim", "DCIM2" and a file named "DCIM" do not match.
  const Case cases[] = {
      {{{"DCIM\\a.jpg", 1}}, true},
      {{{"Internal Memory\\a.jpg", 1}}, true},
      {{{"card\\sub\\DCIM\\a.jpg", 1}}, true},
      {{{"DCIM\\empty\\x", 0}}, true},
      {{{"dcim\\a.jpg", 1}}, false},
      {{{"Dcim\\a.jpg", 1}}, false},
      {{{"internal memory\\a.jpg", 1}}, false},
      {{{"DCIM2\\a.jpg", 1}}, false},
      {{{"DCIM", 1}}, false},  // a file, not a folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files.front().path);
    EXPECT_EQ(Scan(c.files).cameraFolderFound, c.camera);
    zvusbs_test::EmptyCard(folder);
  }
}

TEST_F(DriveSurveyTest, ReadsTwentyNineLevelsAndNotTheThirtieth) {
  // The walked folder is level 1, so a file 28 folders below it is on level 29, the last one read.
  DriveSurvey s = Scan({{zvusbs_test::Nested(28, "read.jpg"), 5}, {zvusbs_test::Nested(29, "unread.jpg"), 5}});
  EXPECT_EQ(s.fileCount, 1u);
  EXPECT_EQ(s.jpegCount, 1u);

  // A walk after one that reached the limit reads as deep as ever, from a root written with a backslash too.
  DriveSurvey again;
  // A count of exactly 1 shows that the first walk's depth limit carries nothing into this walk,
  // and that the trailing backslash does not shift the levels.
  ScanDriveContents(folder + "\\", again);
  EXPECT_EQ(again.fileCount, 1u);
}

// A folder that does not exist gives no error, only a survey left at its zero values.
TEST_F(DriveSurveyTest, AMissingFolderGivesAnEmptySurvey) {
  DriveSurvey s;
  ScanDriveContents(folder + "\\no such folder", s);
  EXPECT_EQ(s.fileCount, 0u);
  EXPECT_FALSE(s.cameraFolderFound);
}

}  // namespace
