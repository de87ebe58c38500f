// Card-like folder trees for the tests: files of given sizes written below a drive root or a folder.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace zvusbs_test {

struct CardFile {
  std::string path;  // below the card's root, "\"-separated; folders are made as needed
  ULONGLONG bytes;
};

// Writes the files below root ("L:\" or a folder). Sizes above a few kilobytes are made sparse.
void WriteCard(const std::string& root, const std::vector<CardFile>& files);

// A path of depth folders below the card root, ending in name: "d\d\...\name".
std::string Nested(int depth, const std::string& name);

// Removes everything below root except Wine's volume label file, so a drive keeps its label.
void EmptyCard(const std::string& root);

// A new empty folder under the temporary folder, named after tag and this process; no trailing backslash.
std::string NewTempFolder(const std::string& tag);

// Removes folder and everything below it.
void RemoveTree(const std::string& folder);

// Empties the drive roots it was given when the test starts and again when it ends.
class CardDrives {
 public:
  explicit CardDrives(std::vector<std::string> roots);
  ~CardDrives();
  CardDrives(const CardDrives&) = delete;
  CardDrives& operator=(const CardDrives&) = delete;

 private:
  std::vector<std::string> roots_;
};

}  // namespace zvusbs_test
