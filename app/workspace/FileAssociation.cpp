// The JPEG file association in the registry.
#include "app/workspace/FileAssociation.h"

#include "app/TraceLog.h"
#include "app/workspace/QFileRoutine.h"
#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/Win32Error.h"

#include <windows.h>
#include <shlobj.h>

namespace kestrune {
namespace {

// The per-user Explorer key prefix; appending an extension such as ".jpg" names that extension's
// key under HKEY_CURRENT_USER.
constexpr char kUserChoices[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";

// Opens the key, creating it when missing, with query and set access. Any failure throws
// kit::Win32Error naming the path, so a caller never gets an empty handle.
kit::UniqueRegKey CreateKey(HKEY root, const std::string& path) {
  kit::UniqueRegKey key;
  const LSTATUS rc = RegCreateKeyExW(root, kit::Widen(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, key.put(), nullptr);
  if (rc != ERROR_SUCCESS) throw kit::Win32Error("RegCreateKeyEx", static_cast<DWORD>(rc), path);
  return key;
}

// A text value; empty when it is missing or not a text.
std::string ReadText(HKEY key, const char* name) {
  const std::wstring value = name ? kit::Widen(name) : std::wstring();
  DWORD type = 0, bytes = 0;
  // This first query only learns the type and the size in bytes. A missing value, or one of any
  // type but REG_SZ or REG_EXPAND_SZ, yields an empty string.
  if (RegQueryValueExW(key, value.c_str(), nullptr, &type, nullptr, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    return {};
  // The extra wide character leaves room for a terminator when the stored data lacks one.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  if (RegQueryValueExW(key, value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes) !=
      ERROR_SUCCESS)
    return {};
  // Cuts the text at its first null, which drops a stored terminator and any trailing nulls.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return kit::Narrow(text);
}

void WriteText(HKEY key, const char* name, const std::string& text, const std::string& where) {
  const std::wstring value = name ? kit::Widen(name) : std::wstring();
  const std::wstring data = kit::Widen(text);
  // The byte count includes the terminating null, so the stored text ends with one.
  const LSTATUS rc = RegSetValueExW(key, value.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()),
                                    static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
  if (rc != ERROR_SUCCESS) throw kit::Win32Error("RegSetValueEx", static_cast<DWORD>(rc), where);
}

// Writes the default value of a key under HKEY_CLASSES_ROOT. The null name becomes an empty value
// name.
void WriteDefault(const std::string& path, const std::string& text) {
  WriteText(CreateKey(HKEY_CLASSES_ROOT, path).get(), nullptr, text, path);
}

}  // namespace

bool IsOwnProgId(std::string_view progId) {
  // The five 'Z's let the loop read five characters of any input. A short id such as "Kes" becomes
  // "KesZZ" and fails at the fourth character, while "KESTRUNEJPEG" lowers to "kestr" and matches.
  const std::string padded = std::string(progId) + "ZZZZZ";
  static constexpr char kOwn[] = "Kestrune";
  for (int i = 0; i < 5; ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(padded[static_cast<size_t>(i)]) != lower(kOwn[i])) return false;
  }
  return true;
}

AltViewer GetAltViewer(const std::string& extension) {
  WriteLog("GetAltViewer", "Commencing");
  AltViewer result;
  std::string viewer = ReadText(CreateKey(HKEY_CLASSES_ROOT, extension).get(), nullptr);
  WriteLog("GetAltViewer", "Viewer for " + extension + "= " + viewer);
  // When the program itself is the viewer, the previous viewer remembered under the Undo key is
  // read instead.
  if (IsOwnProgId(viewer)) {
    result.isOwn = true;
    viewer.clear();
  }
  if (viewer.empty()) {
    viewer = ReadText(CreateKey(HKEY_CLASSES_ROOT, extension + "\\Undo").get(), "Association");
    if (IsOwnProgId(viewer)) viewer.clear();
  }
  WriteLog("GetAltViewer", std::string("KR is default= ") + (result.isOwn ? "True" : "False"));
  result.viewer = viewer.empty() ? "None" : viewer;
  return result;
}

std::string OpenCommandFor(const std::string& programFile) { return "\"" + programFile + "\" \"%1\""; }

void WriteAssociation(bool reg, const std::string& previous, const std::string& programFile) {
  const std::string own = kOwnProgId;
  WriteDefault(own, "Kestrune JPEG Image");
  WriteDefault(own + "\\Shell\\Open\\Command", OpenCommandFor(programFile));
  const std::string icon = FolderOfPath(programFile) + "image.ico";
  WriteDefault(own + "\\DefaultIcon", FileExistsSafe(icon) ? icon : programFile);

  // Deletes each extension's per-user Explorer key, first its subkeys and values and then the key
  // itself. The results are not checked, so a missing key is no failure.
  for (const char* extension : kJpegExtensions) {
    const std::wstring choice = kit::Widen(std::string(kUserChoices) + extension);
    RegDeleteTreeW(HKEY_CURRENT_USER, choice.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, choice.c_str());
  }
  // Handing the extensions back to "None" writes an empty default value.
  const std::string handedBack = previous == "None" ? std::string() : previous;
  for (const char* extension : kJpegExtensions) {
    WriteDefault(extension, reg ? own : handedBack);
    // The previous viewer is written under the Undo key only when registering.
    if (reg) {
      const std::string undo = std::string(extension) + "\\Undo";
      WriteText(CreateKey(HKEY_CLASSES_ROOT, undo).get(), "Association", previous, undo);
    }
  }
  // Tells the shell that file associations have changed.
  SHChangeNotify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace kestrune
