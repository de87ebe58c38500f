// The program's start arguments.
#include "app/StartArguments.h"

#include "kit/text/Utf.h"

#include <windows.h>
#include <shellapi.h>

#include <mutex>
#include <optional>

namespace kestrune {
namespace {

// Function-local statics are built on first use, so the lock exists even when this is called
// during static initialisation.
std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

std::optional<std::vector<std::string>>& Overridden() {
  static std::optional<std::vector<std::string>> arguments;
  return arguments;
}

}  // namespace

std::vector<std::string> StartArguments() {
  {
    std::lock_guard guard(Lock());
    // The override is copied out while the lock is held; without an override, the command line is
    // split again on each call, outside the lock.
    if (Overridden()) return *Overridden();
  }
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &count);
  // If splitting fails, the result is the same empty list as a start with no arguments.
  if (!argv) return arguments;
  // Index 0 is the program path, so it is skipped.
  for (int i = 1; i < count; ++i) arguments.push_back(kit::Narrow(argv[i]));
  LocalFree(argv);
  return arguments;
}

std::string ParamStr(std::size_t n) {
  const std::vector<std::string> arguments = StartArguments();
  // ParamStr(0) is empty; for the arguments {"/P", "123"}, ParamStr(2) is "123" and ParamStr(3) is
  // empty.
  return n >= 1 && n <= arguments.size() ? arguments[n - 1] : std::string();
}

void OverrideStartArguments(std::vector<std::string> arguments) {
  std::lock_guard guard(Lock());
  Overridden() = std::move(arguments);
}

}  // namespace kestrune
