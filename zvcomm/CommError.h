// The one exception of the module: a result code raised from where an operation fails (or is
// cancelled) to where an export, a job or a transaction turns it into its result.
#pragma once

#include <windows.h>

#include <exception>

class CommError : public std::exception {
 public:
  explicit CommError(HRESULT hr) noexcept;
  HRESULT hr() const noexcept { return hr_; }
  const char* what() const noexcept override { return text_; }

 private:
  HRESULT hr_;
  char text_[32];  // "result code 0x8004030E"
};

[[noreturn]] inline void ThrowHr(HRESULT hr) { throw CommError(hr); }

// Throws a negative result; returns any other.
inline HRESULT CheckHr(HRESULT hr) {
  if (FAILED(hr)) ThrowHr(hr);
  return hr;
}

// The HRESULT of the exception being handled: its own code, E_OUTOFMEMORY, a Win32 error's code, or
// E_FAIL. Call only inside a catch block.
HRESULT CurrentExceptionHr() noexcept;

// Runs body, turning whatever it raises into its HRESULT: the frame of every export and worker.
template <typename Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    return body();
  } catch (...) {
    return CurrentExceptionHr();
  }
}
