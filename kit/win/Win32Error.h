// The exception for a failed Win32 call: which call, the system's error code, and on what object.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

namespace kit {

class Win32Error : public std::runtime_error {
 public:
  // Read GetLastError() before anything else can change it, then construct.
  Win32Error(std::string call, DWORD code, std::string object = {});

  const std::string& call() const noexcept { return call_; }
  DWORD code() const noexcept { return code_; }
  const std::string& object() const noexcept { return object_; }
  HRESULT hresult() const noexcept { return HRESULT_FROM_WIN32(code_); }

 private:
  std::string call_;
  DWORD code_;
  std::string object_;
};

// The system's message text for an error code (UTF-8, no trailing line break); "error N" when it has none.
std::string SystemMessage(DWORD code);

// Throws Win32Error(call, GetLastError(), object).
[[noreturn]] void ThrowLastError(const std::string& call, const std::string& object = {});

}  // namespace kit
