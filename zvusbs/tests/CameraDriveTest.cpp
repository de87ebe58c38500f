// The camera-drive test on card-like trees behind real drive letters, with the drive's type, size and medium
// given by the test.
#include "zvusbs/CameraDrive.h"

#include "zvusbs/tests/CardFiles.h"
#include "zvusbs/tests/FakeDrives.h"

#include <gtest/gtest.h>

namespace {

using zvusbs_test::CardFile;
using zvusbs_test::FakeDrive;
using zvusbs_test::kGiB;
using zvusbs_test::kMiB;

// Drive letters mapped to empty folders in the test prefix.
const std::string kCard = "L:\\";
const std::string kNextCard = "M:\\";

// Files("IMG_", 4, 100, ".JPG") gives IMG_0.JPG to IMG_3.JPG of 100 bytes each; the prefix may
// carry folders, as in "DCIM\\100CAMERA\\IMG_".
std::vector<CardFile> Files(const std::string& prefix, int count, ULONGLONG bytes, const std::string& ext) {
  std::vector<CardFile> files;
  for (int i = 0; i < count; ++i) files.push_back({prefix + std::to_string(i) + ext, bytes});
  return files;
}

// a is taken by value, so both operands stay as they were.
std::vector<CardFile> operator+(std::vector<CardFile> a, const std::vector<CardFile>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// jpegCount is the count the test expects back; cases the drive test rejects before reading any
// file expect 0.
struct DriveCase {
  const char* what;
  FakeDrive drive;
  std::vector<CardFile> files;
  bool camera;
  DWORD jpegCount;
};

TEST(CameraDrive, DecidesByTypeSizeMediumCameraFoldersAndJpegShare) {
  const FakeDrive card256{DRIVE_REMOVABLE, 256 * kMiB};
  const FakeDrive stick512{DRIVE_REMOVABLE, 512 * kMiB};
  const FakeDrive fixed512{DRIVE_FIXED, 512 * kMiB};
  const auto jpegs = Files("IMG_", 4, 100, ".JPG");
  // By these cases, a camera folder named exactly "DCIM" or "Internal Memory" passes with one
  // JPEG; otherwise JPEGs must make at least half the files by count or by bytes: 5 of 10 passes,
  // 3 of 10 with 150 of 500 bytes fails, 30 of 60 bytes passes and 29 of 59 fails. A fixed drive
  // over 1 GiB fails while a size of 0 passes, and network, CD-ROM and RAM disk fail while unknown
  // type passes.
  const DriveCase cases[] = {
      {"card with DCIM holding a folder of JPEGs", card256,
       Files("DCIM\\100CAMERA\\IMG_", 3, 5000, ".JPG") + Files("MISC\\x", 10, 9000, ".dat"), true, 3},
      {"camera with Internal Memory, few JPEGs", card256,
       Files("Internal Memory\\p", 1, 10, ".jpg") + Files("t", 9, 10, ".txt"), true, 1},
      {"camera folder without any JPEG", card256, Files("DCIM\\n", 3, 10, ".txt"), false, 0},
      {"lower-case dcim with only JPEGs passes by count", card256, Files("dcim\\p", 2, 10, ".jpg"), true, 2},
      {"lower-case dcim with a quarter JPEGs", card256,
       Files("dcim\\p", 1, 10, ".jpg") + Files("dcim\\t", 3, 10, ".txt"), false, 1},
      {"3 JPEGs and 7 others of equal size", stick512, Files("p", 3, 50, ".jpg") + Files("t", 7, 50, ".txt"), false, 3},
      {"5 JPEGs and 5 others of equal size", stick512, Files("p", 5, 50, ".jpg") + Files("t", 5, 50, ".txt"), true, 5},
      {"1 large JPEG and 9 tiny texts passes by bytes", stick512,
       Files("p", 1, 4000, ".jpg") + Files("t", 9, 3, ".txt"), true, 1},
      {"JPEG bytes exactly half", stick512, Files("p", 1, 30, ".jpg") + Files("t", 3, 10, ".txt"), true, 1},
      {"JPEG bytes just under half", stick512, Files("p", 1, 29, ".jpg") + Files("t", 3, 10, ".txt"), false, 1},
      {"empty files, half of them JPEGs", stick512, Files("p", 2, 0, ".jpg") + Files("t", 2, 0, ".txt"), true, 2},
      {"empty files, a third of them JPEGs", stick512, Files("p", 1, 0, ".jpg") + Files("t", 2, 0, ".txt"), false, 1},
      {"no files at all", stick512, {}, false, 0},
      {"only other files", stick512, Files("t", 3, 10, ".txt"), false, 0},
      // Size: only fixed drives are kept out by it; every memory card today is larger than 1 GiB.
      {"fixed 2 GiB full of JPEGs", {DRIVE_FIXED, 2 * kGiB}, jpegs, false, 0},
      {"fixed exactly 1 GiB", {DRIVE_FIXED, kGiB}, jpegs, true, 4},
      {"fixed 1 GiB and a byte", {DRIVE_FIXED, kGiB + 1}, jpegs, false, 0},
      {"fixed drive whose size query fails", {DRIVE_FIXED, 0}, jpegs, true, 4},
      {"fixed 512 MB", fixed512, jpegs, true, 4},
      {"removable 2 GiB with DCIM", {DRIVE_REMOVABLE, 2 * kGiB}, Files("DCIM\\p", 1, 10, ".jpg"), true, 1},
      {"removable 64 GiB full of JPEGs", {DRIVE_REMOVABLE, 64 * kGiB}, jpegs, true, 4},
      // Type and medium.
      {"network drive", {DRIVE_REMOTE, 256 * kMiB}, jpegs, false, 0},
      {"CD-ROM", {DRIVE_CDROM, 256 * kMiB}, jpegs, false, 0},
      {"RAM disk", {DRIVE_RAMDISK, 256 * kMiB}, jpegs, false, 0},
      {"drive of unknown type", {DRIVE_UNKNOWN, 256 * kMiB}, jpegs, true, 4},
      {"no medium", {DRIVE_REMOVABLE, 256 * kMiB, ERROR_NOT_READY}, jpegs, false, 0},
      {"unreadable volume", {DRIVE_REMOVABLE, 256 * kMiB, ERROR_ACCESS_DENIED}, jpegs, false, 0},
  };
  // Each case empties L: again before writing, since the files of the previous case would
  // otherwise be counted too.
  zvusbs_test::CardDrives cards({kCard});
  for (const DriveCase& c : cases) {
    SCOPED_TRACE(c.what);
    zvusbs_test::EmptyCard(kCard);
    zvusbs_test::WriteCard(kCard, c.files);
    // A new fake per case, so one case's drive description never carries into the next.
    zvusbs_test::FakeDrives system;
    system.drives[kCard] = c.drive;
    // The out value starts at 99, so a case expecting 0 shows the count is written even when the
    // drive is rejected.
    DWORD jpegCount = 99;
    EXPECT_EQ(zvusbs::IsCameraStorageDrive(system, kCard, &jpegCount), c.camera);
    EXPECT_EQ(jpegCount, c.jpegCount);
  }
}

// The walk starts at level 1 and each "d" adds a level: 29 folders put deep.jpg in a level-30
// folder, past kMaxWalkLevel, while 28 put it in level 29, the last one read.
TEST(CameraDrive, AJpegBelowTheDepthLimitIsNotCountedAndTheNextDriveIsWalkedNormally) {
  zvusbs_test::CardDrives cards({kCard, kNextCard});
  zvusbs_test::WriteCard(kCard, {{zvusbs_test::Nested(29, "deep.jpg"), 10}});
  zvusbs_test::WriteCard(kNextCard, {{zvusbs_test::Nested(28, "deep.jpg"), 10}});
  zvusbs_test::FakeDrives system;
  system.drives[kCard] = {};
  system.drives[kNextCard] = {};
  // The same variable serves both calls; the second must overwrite the 0 with 1.
  DWORD jpegCount = 0;
  EXPECT_FALSE(zvusbs::IsCameraStorageDrive(system, kCard, &jpegCount));
  EXPECT_EQ(jpegCount, 0u);
  EXPECT_TRUE(zvusbs::IsCameraStorageDrive(system, kNextCard, &jpegCount));
  EXPECT_EQ(jpegCount, 1u);
}

TEST(CameraDrive, DrivesAAndBAreNeverProbed) {
  zvusbs_test::FakeDrives system;
  // Each of these is described as a removable card with a label, so a false answer can come only
  // from its letter, in either case.
  for (const char* root : {"A:\\", "B:\\", "a:\\", "b:\\"}) system.drives[root] = {DRIVE_REMOVABLE, 1, 0, "CARD"};
  for (const char* root : {"A:\\", "B:\\", "a:\\", "b:\\"}) {
    SCOPED_TRACE(root);
    DWORD jpegCount = 99;
    EXPECT_FALSE(zvusbs::IsCameraStorageDrive(system, root, &jpegCount));
    EXPECT_EQ(jpegCount, 0u);
    EXPECT_EQ(zvusbs::GetVolumeErrorCode(system, root), 0u);
    EXPECT_EQ(zvusbs::GetDriveVolumeLabel(system, root), "");
  }
  // The fake's record of queried roots must stay empty: no query reached it for A or B.
  EXPECT_TRUE(system.probed.empty());
}

TEST(CameraDrive, VolumeQueriesFollowTheMedium) {
  struct Case {
    FakeDrive drive;
    DWORD error;
    const char* label;
    bool media;
  };
  // The error passes through as given, the label is read only when the volume is readable, and a
  // medium counts as present only with a readable volume whose size is not 0, as the third case
  // shows.
  const Case cases[] = {
      {{DRIVE_REMOVABLE, 256 * kMiB, 0, "EOS_DIGITAL"}, 0, "EOS_DIGITAL", true},
      {{DRIVE_REMOVABLE, 256 * kMiB, ERROR_NOT_READY, "EOS_DIGITAL"}, ERROR_NOT_READY, "", false},
      {{DRIVE_REMOVABLE, 0, 0, ""}, 0, "", false},  // readable, but its size is unknown
  };
  for (const Case& c : cases) {
    zvusbs_test::FakeDrives system;
    system.drives[kCard] = c.drive;
    EXPECT_EQ(zvusbs::GetVolumeErrorCode(system, kCard), c.error);
    EXPECT_EQ(zvusbs::GetDriveVolumeLabel(system, kCard), c.label);
    EXPECT_EQ(zvusbs::IsMediaPresent(system, kCard), c.media);
  }
}

}  // namespace
