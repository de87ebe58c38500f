// Turning a raised failure into its HRESULT.
#include "zvcomm/CommError.h"

#include "kit/win/Win32Error.h"

#include <cstdio>
#include <new>

CommError::CommError(HRESULT hr) noexcept : hr_(hr) {
  std::snprintf(text_, sizeof text_, "result code 0x%08lX", static_cast<unsigned long>(hr));
}

HRESULT CurrentExceptionHr() noexcept {
  try {
    throw;
  } catch (const CommError& e) {
    return e.hr();
  } catch (const std::bad_alloc&) {
    return E_OUTOFMEMORY;
  } catch (const kit::Win32Error& e) {
    // Both Win32 out-of-memory codes give E_OUTOFMEMORY, the same as std::bad_alloc; any other
    // Win32 code becomes that error's own HRESULT.
    return e.code() == ERROR_NOT_ENOUGH_MEMORY || e.code() == ERROR_OUTOFMEMORY ? E_OUTOFMEMORY : e.hresult();
  } catch (...) {
    return E_FAIL;
  }
}
