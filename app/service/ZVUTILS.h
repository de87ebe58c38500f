// The program's binding of the secure registry store zvutils.dll: loading it at start, its two entry
// points by ordinal, and the reads and writes of the secure values under the settings key.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>

namespace ZVUTILS {

// The loaded library lacks one of its entry points: the program cannot start with it.
class EntryPointMissing : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Loads zvutils.dll from the program's folder and binds ordinals 100 and 101; does nothing once loaded.
// A library that cannot be loaded leaves the store unloaded (reads give empty texts, writes store
// nothing). A library without one of the ordinals is freed again and throws EntryPointMissing, which
// the program's start turns into its end.
void LoadUtilsDLL();
// The same for another file in the program's folder.
void LoadUtilsDLL(const std::string& fileName);
bool UtilsLoaded();
// The exit handler: frees the library. The first successful load registers it to run at program exit.
void FreeUtilsDLL();

// A failed secure read or write, as the program reports it.
struct SecureFailure {
  std::string routine;  // "SecureRead" or "SecureWrite": the trace line's routine name
  std::string message;  // the trace line: "ERROR: " and what failed; never the secret
  std::string warning;  // the text of the warning box that debug mode shows
};
using SecureFailureReporter = std::function<void(const SecureFailure&)>;

// Who hears of failures; an empty reporter (the default) drops them.
void SetSecureFailureReporter(SecureFailureReporter reporter);

// "HKEY_CURRENT_USER\SOFTWARE\Quorin\" + the application key: the settings key all secure values live under.
std::string SecureKeyText(const std::string& applicationKey);

// Stores data (at most 259 characters, as are the key text and value name) under the value name.
// Failures are reported, never raised; the caller goes on as if the write had succeeded.
void SecureWrite(const std::string& applicationKey, const std::string& valueName, const std::string& data);

// The stored text; empty when the value is absent (not a failure) or cannot be read (reported).
std::string SecureRead(const std::string& applicationKey, const std::string& valueName);

}  // namespace ZVUTILS
