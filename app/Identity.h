// The program's identity (application name, source id, custom version, installation folder, site name),
// read once per process from the resource library Kestrune.dll with built-in defaults, and the start-up
// code that loads that library and fixes the program's folders. Works with no main window.
#pragma once

#include <windows.h>

#include <string>

namespace kestrune {

struct Identity {
  std::string appName;               // also the settings key and the data folders' name
  std::string sourceId;              // sent to the service when the setting SourceID is empty
  std::string customVersion;         // shown after the version number
  std::string defaultInstallFolder;  // ends in a backslash
  std::string siteName;              // the service's site name in the upload progress
};

// The built-in identity.
Identity DefaultIdentity();

// The identity from a loaded resource library. With no library, or when it lacks the application name,
// every value takes its default; any other id the library lacks takes its own default. A lookup's failure
// text never becomes a value.
Identity ReadIdentity(HMODULE library);

// Loads the resource library, reads the identity and fixes the program's folders, the first time it is
// called in the process; later calls do nothing.
void InitialCode();

// The identity read by InitialCode (the defaults before it ran).
Identity CurrentIdentity();

// The resource library handle; null when it could not be loaded (every lookup then fails).
HMODULE ResourceLibrary();
// Frees the resource library (when the main window is destroyed).
void FreeResourceLibrary();

// The folder the resource library is loaded from: the program's own folder for an ".EXE"; under a
// screen-saver file name the setting KRPath of the key named after the program file, else
// "C:\Program Files\Zelvo\Kestrune\". Ends in a backslash.
std::string ResourceLibraryFolder(const std::string& programFile);

// Loads folder + "Kestrune.dll" as a resource library (no code of it runs); null on failure. Under a
// screen-saver file name a missing file is reported to the user.
HMODULE LoadResourceDLL(const std::string& programFile);

}  // namespace kestrune
