// Failure texts on standard output: the store's only diagnostic channel.
#include "zvutils/StoreFailure.h"

namespace zvutils {

void PrintFailure(const std::string& where) noexcept {
  try {
    const std::string text = "Failed at " + where;
    // The handle is looked up on every print, so a host that redirects its output later is honoured.
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    if (out == nullptr || out == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  } catch (...) {
  }
}

}  // namespace zvutils
