// The object model's wide texts (BSTR, VARIANT) owned for their lifetime, and their UTF-8 form.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <string>
#include <string_view>

namespace zvxml {

class Bstr {
 public:
  Bstr() noexcept = default;
  explicit Bstr(std::wstring_view text);  // throws std::bad_alloc
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR get() const noexcept { return b_; }
  // For out-parameters: frees what is held and hands the slot to the callee.
  BSTR* put() noexcept;

 private:
  BSTR b_ = nullptr;
};

class Variant {
 public:
  Variant() noexcept { VariantInit(&v_); }
  ~Variant() { VariantClear(&v_); }
  Variant(const Variant&) = delete;
  Variant& operator=(const Variant&) = delete;

  VARIANT& get() noexcept { return v_; }
  VARIANT* put() noexcept;

 private:
  VARIANT v_;
};

// The one conversion of every text this module hands out, so that a reported length and the bytes
// copied afterwards always agree. A null BSTR is the empty text.
std::string Utf8FromBstr(BSTR text);

}  // namespace zvxml
