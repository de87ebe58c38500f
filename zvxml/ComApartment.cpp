// Balanced COM initialisation per document.
#include "zvxml/ComApartment.h"

#include <objbase.h>

namespace zvxml {

// S_FALSE (already initialised on this thread) counts as success: it must be balanced as well.
ComApartment::ComApartment() noexcept
    : initialised_(SUCCEEDED(CoInitialize(nullptr))), thread_(GetCurrentThreadId()) {}

ComApartment::~ComApartment() {
  if (initialised_ && GetCurrentThreadId() == thread_) CoUninitialize();
}

}  // namespace zvxml
