// BSTR and VARIANT ownership and the conversion of the object model's texts to UTF-8.
#include "zvxml/ComText.h"

#include "kit/text/Utf.h"

#include <new>

namespace zvxml {

Bstr::Bstr(std::wstring_view text) {
  b_ = SysAllocStringLen(text.data(), static_cast<UINT>(text.size()));
  if (!b_) throw std::bad_alloc();
}

BSTR* Bstr::put() noexcept {
  SysFreeString(b_);
  b_ = nullptr;
  return &b_;
}

VARIANT* Variant::put() noexcept {
  VariantClear(&v_);
  return &v_;
}

std::string Utf8FromBstr(BSTR text) {
  return kit::Narrow(std::wstring_view(text ? text : L"", text ? SysStringLen(text) : 0));
}

}  // namespace zvxml
