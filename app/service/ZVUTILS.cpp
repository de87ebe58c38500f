// Loading zvutils.dll, binding its ordinals, and the secure reads and writes of the program.
#include "app/service/ZVUTILS.h"

#include <windows.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kit/win/ModulePath.h"
#include "kit/win/UniqueHandle.h"
#include "zvutils/SecureRegData.h"

namespace ZVUTILS {
namespace {

constexpr char kLibraryFile[] = "zvutils.dll";
// Key text, value name and data each travel in a zero-terminated buffer of this size.
constexpr std::size_t kBufferSize = 260;

struct Binding {
  kit::UniqueModule library;
  decltype(&ReadSecureRegData) read = nullptr;
  decltype(&WriteSecureRegData) write = nullptr;
  bool loaded = false;
  bool exitHandlerChained = false;
  SecureFailureReporter reporter;
};

Binding& State() {
  static Binding binding;
  return binding;
}

// Keeps the system's "file not found" boxes away while the library is looked for.
class ErrorModeScope {
 public:
  explicit ErrorModeScope(UINT mode) : previous_(SetErrorMode(mode)) {}
  ~ErrorModeScope() { SetErrorMode(previous_); }
  ErrorModeScope(const ErrorModeScope&) = delete;
  ErrorModeScope& operator=(const ErrorModeScope&) = delete;

 private:
  UINT previous_;
};

// A zero-terminated copy of a text in a fixed buffer, wiped afterwards (it may hold a secret).
class TextBuffer {
 public:
  TextBuffer() = default;
  ~TextBuffer() { SecureZeroMemory(bytes_.data(), bytes_.size()); }
  TextBuffer(const TextBuffer&) = delete;
  TextBuffer& operator=(const TextBuffer&) = delete;

  // False when the text and its terminator do not fit.
  bool Assign(const std::string& text) {
    if (text.size() >= bytes_.size()) return false;
    std::memcpy(bytes_.data(), text.data(), text.size());
    bytes_[text.size()] = '\0';
    return true;
  }
  char* data() { return bytes_.data(); }

 private:
  std::array<char, kBufferSize> bytes_{};
};

std::string Hex(HRESULT hr) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08lX", static_cast<unsigned long>(hr));
  return text;
}

void Report(const char* routine, const std::string& what, const char* warning) noexcept {
  try {
    if (State().reporter) State().reporter({routine, "ERROR: " + what, warning});
  } catch (...) {
  }
}

void ReportWrite(const std::string& what) noexcept {
  Report("SecureWrite", what, "Error encountered writing the secure registry folder");
}

void ReportRead(const std::string& what) noexcept {
  Report("SecureRead", what, "Error encountered reading the secure registry folder");
}

}  // namespace

void LoadUtilsDLL() { LoadUtilsDLL(kLibraryFile); }

void LoadUtilsDLL(const std::string& fileName) {
  Binding& b = State();
  if (b.loaded) return;
  const ErrorModeScope errorMode(SEM_NOOPENFILEERRORBOX);
  // By full path from the program's folder: a DLL of the same name in the current folder never runs.
  const HMODULE handle = kit::LoadFromProgramFolder(fileName);
  if (reinterpret_cast<std::uintptr_t>(handle) < 32) return;
  kit::UniqueModule library(handle);
  const auto read = kit::GetProc<decltype(&ReadSecureRegData)>(handle, MAKEINTRESOURCEA(100));
  if (!read) throw EntryPointMissing("ZVUTILS: " + fileName + " has no entry point at ordinal 100");
  const auto write = kit::GetProc<decltype(&WriteSecureRegData)>(handle, MAKEINTRESOURCEA(101));
  if (!write) throw EntryPointMissing("ZVUTILS: " + fileName + " has no entry point at ordinal 101");
  b.library = std::move(library);
  b.read = read;
  b.write = write;
  b.loaded = true;
  if (!b.exitHandlerChained) b.exitHandlerChained = std::atexit(FreeUtilsDLL) == 0;
}

bool UtilsLoaded() { return State().loaded; }

void FreeUtilsDLL() {
  Binding& b = State();
  b.read = nullptr;
  b.write = nullptr;
  b.loaded = false;
  b.library.reset();
}

void SetSecureFailureReporter(SecureFailureReporter reporter) { State().reporter = std::move(reporter); }

std::string SecureKeyText(const std::string& applicationKey) {
  return "HKEY_CURRENT_USER\\SOFTWARE\\Quorin\\" + applicationKey;
}

void SecureWrite(const std::string& applicationKey, const std::string& valueName, const std::string& data) {
  try {
    const Binding& b = State();
    if (!b.write) return ReportWrite("zvutils.dll is not loaded; " + valueName + " not written");
    TextBuffer key, name, text;
    // Cutting a password or card number short would store a wrong secret: too long is refused.
    if (!key.Assign(SecureKeyText(applicationKey)) || !name.Assign(valueName) || !text.Assign(data))
      return ReportWrite("key, value name or data longer than 259 characters; " + valueName + " not written");
    const HRESULT hr = b.write(key.data(), name.data(), text.data(), static_cast<unsigned>(data.size()));
    if (hr != S_OK) ReportWrite("WriteSecureRegData failed for " + valueName + ": " + Hex(hr));
  } catch (...) {
    ReportWrite("unexpected failure writing " + valueName);
  }
}

std::string SecureRead(const std::string& applicationKey, const std::string& valueName) {
  try {
    const Binding& b = State();
    if (!b.read) {
      ReportRead("zvutils.dll is not loaded; " + valueName + " not read");
      return {};
    }
    TextBuffer key, name, text;
    if (!key.Assign(SecureKeyText(applicationKey)) || !name.Assign(valueName)) {
      ReportRead("key or value name longer than 259 characters; " + valueName + " not read");
      return {};
    }
    unsigned length = kBufferSize;
    const HRESULT hr = b.read(key.data(), name.data(), text.data(), &length);
    if (hr == S_OK) return std::string(text.data(), strnlen(text.data(), kBufferSize - 1));
    if (hr != S_FALSE) ReportRead("ReadSecureRegData failed for " + valueName + ": " + Hex(hr));
  } catch (...) {
    ReportRead("unexpected failure reading " + valueName);
  }
  return {};
}

}  // namespace ZVUTILS
