// The photo program as the viewer of JPEG files: who the viewer of an extension is, taking the
// ".jpg", ".jpeg" and ".jpe" extensions over (remembering the previous viewer) and handing them back.
#pragma once

#include <string>
#include <string_view>

namespace kestrune {

inline constexpr char kOwnProgId[] = "KestruneJPEG";
inline constexpr const char* kJpegExtensions[] = {".jpg", ".jpeg", ".jpe"};

// A ProgID is the program's own when its first five characters match those of "Kestrune", in any case.
bool IsOwnProgId(std::string_view progId);

struct AltViewer {
  bool isOwn = false;   // the program itself is the viewer
  std::string viewer;   // another program's ProgID, or "None"
};

// Reads the viewer of an extension (the extension key and its "Undo" key are created when missing).
// Throws kit::Win32Error when a key can neither be opened nor created.
AltViewer GetAltViewer(const std::string& extension);

// The open command of the program's ProgID: the program path and the file, each in double quotes.
std::string OpenCommandFor(const std::string& programFile);

// Register: makes the program the viewer of the three extensions, remembering previous under each
// extension's "Undo" key. Otherwise hands them back to previous ("None" hands them to nobody). Throws
// kit::Win32Error at the first registry failure; what was written so far stays.
void WriteAssociation(bool reg, const std::string& previous, const std::string& programFile);

}  // namespace kestrune
