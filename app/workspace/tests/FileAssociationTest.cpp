// The JPEG association in the registry: taking the three extensions over from another viewer, reading
// who the viewer is, and handing them back.
#include "app/workspace/FileAssociation.h"
#include "kit/text/Utf.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>

using namespace kestrune;

namespace {

// Reads a REG_SZ value, and a null name reads the key's default value. It returns nullopt when the
// value is missing or not a string, so EXPECT_EQ against text fails instead of matching garbage.
// bytes starts at the buffer's size in bytes, as RegGetValueW expects.
std::optional<std::string> ReadValue(HKEY root, const std::string& key, const char* name) {
  wchar_t data[1024];
  DWORD bytes = sizeof data;
  const std::wstring value = name ? kit::Widen(name) : std::wstring();
  if (RegGetValueW(root, kit::Widen(key).c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, data, &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return kit::Narrow(data);
}

// The size passed includes the terminating zero in bytes; "abc" gives (3 + 1) * 2 = 8. The ASSERT
// only returns from this helper, not from the calling test.
void WriteValue(HKEY root, const std::string& key, const char* name, const std::string& text) {
  const std::wstring data = kit::Widen(text), value = name ? kit::Widen(name) : std::wstring();
  ASSERT_EQ(RegSetKeyValueW(root, kit::Widen(key).c_str(), value.c_str(), REG_SZ, data.c_str(),
                            static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
}

// Opens the key only to learn whether it exists, and closes the handle at once.
bool KeyExists(HKEY root, const std::string& key) {
  HKEY h;
  if (RegOpenKeyExW(root, kit::Widen(key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  RegCloseKey(h);
  return true;
}

// This path contains blanks, which is what the quoting check on the open command needs.
constexpr char kProgram[] = "C:\\Program Files\\Kestrune Photos\\Kestrune.exe";
// The per-user key for .jpg, which holds a UserChoice that overrides the class's default. Taking
// over is expected to remove this whole key.
constexpr char kUserChoice[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\.jpg";

// The whole round: another viewer owns the extensions, the program takes them over, then hands them back.
TEST(FileAssociation, TakeOverRemembersThePreviousViewerAndHandBackRestoresIt) {
  // Setup gives every extension to another viewer and deletes any Undo key left by earlier runs.
  // That way the remembered viewer can only come from this run.
  for (const char* extension : kJpegExtensions) {
    WriteValue(HKEY_CLASSES_ROOT, extension, nullptr, "OtherViewer.Image");
    RegDeleteTreeW(HKEY_CLASSES_ROOT, kit::Widen(std::string(extension) + "\\Undo").c_str());
  }
  WriteValue(HKEY_CURRENT_USER, std::string(kUserChoice) + "\\UserChoice", "Progid", "OtherViewer.Image");

  // Before taking over, GetAltViewer reports the current owner with isOwn false.
  AltViewer before = GetAltViewer(".jpg");
  EXPECT_FALSE(before.isOwn);
  EXPECT_EQ(before.viewer, "OtherViewer.Image");

  WriteAssociation(true, before.viewer, kProgram);
  for (const char* extension : kJpegExtensions) {
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, extension, nullptr), "KestruneJPEG") << extension;
    // Taking over stores the previous viewer in each extension's Undo key as Association, which is
    // what handing back reads.
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, std::string(extension) + "\\Undo", "Association"), "OtherViewer.Image");
  }
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, "KestruneJPEG", nullptr), "Kestrune JPEG Image");
  // The program path is quoted: a path with blanks cannot be read as another program and its arguments.
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, "KestruneJPEG\\Shell\\Open\\Command", nullptr),
            "\"C:\\Program Files\\Kestrune Photos\\Kestrune.exe\" \"%1\"");
  EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, "KestruneJPEG\\DefaultIcon", nullptr), kProgram);
  EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, kUserChoice));

  // While the extensions are owned, GetAltViewer reports the remembered previous viewer from Undo,
  // with isOwn true.
  const AltViewer during = GetAltViewer(".jpg");
  EXPECT_TRUE(during.isOwn);
  EXPECT_EQ(during.viewer, "OtherViewer.Image");

  WriteAssociation(false, during.viewer, kProgram);
  for (const char* extension : kJpegExtensions)
    EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, extension, nullptr), "OtherViewer.Image") << extension;
  const AltViewer after = GetAltViewer(".jpg");
  EXPECT_FALSE(after.isOwn);
  EXPECT_EQ(after.viewer, "OtherViewer.Image");

  // With no previous viewer the extensions are handed to nobody.
  WriteAssociation(true, "None", kProgram);
  // The literal "None" passes through as the remembered viewer for every extension, not only .jpg.
  EXPECT_EQ(GetAltViewer(".jpe").viewer, "None");
  WriteAssociation(false, "None", kProgram);
  // Handing back to "None" leaves each default value as an empty string, not deleted; ReadValue
  // returns "" rather than nullopt.
  for (const char* extension : kJpegExtensions) EXPECT_EQ(ReadValue(HKEY_CLASSES_ROOT, extension, nullptr), "");
  EXPECT_EQ(GetAltViewer(".jpeg").viewer, "None");
}

struct ProgIdCase {
  const char* progId;
  bool own;
};

class OwnProgId : public ::testing::TestWithParam<ProgIdCase> {};

// Only the first five letters are compared, ignoring case. A five-letter prefix passes, while a
// four-letter one and the empty string fail.
TEST_P(OwnProgId, ComparesTheFirstFiveLettersInAnyCase) {
  EXPECT_EQ(IsOwnProgId(GetParam().progId), GetParam().own) << GetParam().progId;
}

INSTANTIATE_TEST_SUITE_P(Cases, OwnProgId,
                         ::testing::Values(ProgIdCase{"KestruneJPEG", true}, ProgIdCase{"KESTRUNE.Photo", true},
                                           ProgIdCase{"kestrel.image", true}, ProgIdCase{"Kestr", true},
                                           ProgIdCase{"Kest", false}, ProgIdCase{"", false},
                                           ProgIdCase{"jpegfile", false}));

}  // namespace
