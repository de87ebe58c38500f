// Start-mode table, one-copy semaphore and password change of the screen-saver starts.
#include "app/screensaver/SS_Init.h"

#include "kit/text/Utf.h"
#include "kit/win/ModulePath.h"

#include <windows.h>

#include <climits>
#include <stdexcept>

namespace kestrune {
namespace {

// Upper-cases byte by byte and only a to z, so neither the locale nor the bytes of a multi-byte
// UTF-8 letter change; "/usbstg:e" becomes "/USBSTG:E".
std::string UpperAtoZ(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

// The parent window of the password dialog, given in decimal.
HWND ParentWindowOf(const std::string& text) {
  // An optional sign is skipped. No digits, or more than 10 of them, is refused before the loop,
  // so value stays at most 9999999999 and cannot overflow long long.
  std::size_t i = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (i == text.size() || text.size() - i > 10) throw std::invalid_argument("'" + text + "' is not a window number");
  long long value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') throw std::invalid_argument("'" + text + "' is not a window number");
    value = value * 10 + (text[i] - '0');
  }
  // text[0] exists here, because an empty text has already thrown.
  if (text[0] == '-') value = -value;
  // "-2147483648" passes and "2147483648" throws; the value is then sign-extended through INT_PTR
  // into the handle.
  if (value < INT_MIN || value > INT_MAX) throw std::invalid_argument("'" + text + "' is not a window number");
  return reinterpret_cast<HWND>(static_cast<INT_PTR>(value));
}

using PwdChangePasswordFn = DWORD(WINAPI*)(LPCSTR provider, HWND parent, DWORD reserved1, DWORD reserved2);

// Asks the system's password provider to change the screen-saver password; a missing provider does nothing.
void ChangePassword(const std::string& secondArgument) {
  kit::UniqueModule mpr(kit::LoadSystemLibrary("MPR.DLL"));
  if (!mpr) return;
  const auto change = kit::GetProc<PwdChangePasswordFn>(mpr.get(), "PwdChangePasswordA");
  if (!change) return;
  // The number is parsed only once both MPR.DLL and the entry point are found. A bad second
  // argument therefore throws only where the provider exists, which the start-mode test relies on.
  change("SCRSAVE", ParentWindowOf(secondArgument), 0, 0);
}

// A one-character argument compares as shorter than either prefix and so never matches.
bool FirstTwoAre(const std::string& arg, const char* a, const char* b) {
  return arg.compare(0, 2, a) == 0 || arg.compare(0, 2, b) == 0;
}

}  // namespace

// A function-local static: one per process, created on first call, returned by reference so the
// program block can overwrite it.
TStartMode& ProgramStartMode() noexcept {
  static TStartMode mode = TStartMode::_Kestrune;
  return mode;
}

// Every test may overwrite the one before it, so the last match wins. "C:\Photos\a.jpg" first
// matches letter C and then becomes the photo program by the drive test. Anything unmatched, such
// as "/S" or "/RESET", keeps the screen saver.
TStartMode StartModeOf(std::string_view firstArgument) {
  const std::string arg = UpperAtoZ(firstArgument);
  const char letter = arg.empty() ? '\0' : arg[0];
  TStartMode mode = TStartMode::_screensaver;
  if (FirstTwoAre(arg, "/A", "-A") || letter == 'A') mode = TStartMode::_setpwd;
  if (FirstTwoAre(arg, "/?", "-?") || letter == '?') mode = TStartMode::_about;
  if (FirstTwoAre(arg, "/P", "-P") || letter == 'P') mode = TStartMode::_preview;
  if (FirstTwoAre(arg, "/C", "-C") || letter == 'C' || arg.empty()) mode = TStartMode::_CONFIG;
  // Only the second character is checked, so "A:\x" counts as a drive path, while "C:\" is three
  // characters and stays the settings mode.
  const bool drivePath = arg.size() > 3 && arg[1] == ':';
  const bool networkPath = arg.size() > 3 && arg[0] == '\\' && arg[1] == '\\';
  if (FirstTwoAre(arg, "/O", "-O") || FirstTwoAre(arg, "/D", "-D") || letter == 'O' || letter == 'D' || drivePath ||
      networkPath)
    mode = TStartMode::_Kestrune;
  return mode;
}

kit::UniqueKernelHandle GetScreenSaverMode(std::string_view firstArgument, std::string_view secondArgument,
                                           const std::string& baseName, bool canHalt, TStartMode& mode) {
  // The mode is set before anything can throw or halt, so the caller has it even when no handle
  // comes back.
  mode = StartModeOf(firstArgument);
  switch (mode) {
    case TStartMode::_preview:
    case TStartMode::_Kestrune:
      return {};
    case TStartMode::_setpwd:
      ChangePassword(UpperAtoZ(secondArgument));
      if (canHalt) ExitProcess(0);
      return {};
    default:
      break;
  }
  // Its only use is its name: while a copy holds the handle, the name exists.
  const std::wstring name = kit::Widen(baseName + "Semaphore");
  // Initial count 0 and maximum 1; nothing ever waits on or releases it.
  HANDLE created = CreateSemaphoreW(nullptr, 0, 1, name.c_str());
  // Read at once, before the wrapper is built. ERROR_ALREADY_EXISTS comes with a valid handle to
  // the other copy's semaphore.
  const DWORD error = GetLastError();
  kit::UniqueKernelHandle semaphore(created);
  // If creation fails, there is no handle and no halt, so this copy runs on unguarded.
  if (!semaphore) return {};
  if (error == ERROR_ALREADY_EXISTS) {
    // The handle to the other copy's semaphore is closed before exiting, so this process does not
    // keep the name alive.
    semaphore.reset();
    if (canHalt) ExitProcess(0);
    return {};
  }
  return semaphore;
}

}  // namespace kestrune
