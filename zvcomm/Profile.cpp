// Reading and writing values of the module's registry profile.
#include "zvcomm/Profile.h"

#include "kit/text/Utf.h"
#include "kit/win/UniqueHandle.h"
#include "kit/win/Win32Error.h"

#include <vector>

void Profile::SetKey(const std::string& subkey, const std::string& moduleName) {
  // The key is built under the lock because other threads read it through Section. For example,
  // subkey "A" with module "zvcomm" gives "Software\A\zvcomm\Comm Settings".
  std::lock_guard guard(lock_);
  key_ = kit::Widen("Software\\" + subkey + "\\" + moduleName + "\\" + kSection);
}

std::wstring Profile::Section() const {
  std::lock_guard guard(lock_);
  // The key is returned as a copy, so the caller can use it after the lock is released.
  return key_;
}

DWORD Profile::GetInt(const char* name, DWORD absent) const {
  DWORD value = 0;
  DWORD size = sizeof value;
  // Any failure gives absent: a missing key, a missing value, or a value that is not a DWORD,
  // which RRF_RT_REG_DWORD rejects.
  const LSTATUS status = RegGetValueW(HKEY_CURRENT_USER, Section().c_str(), kit::Widen(name).c_str(),
                                      RRF_RT_REG_DWORD, nullptr, &value, &size);
  return status == ERROR_SUCCESS ? value : absent;
}

void Profile::WriteInt(const char* name, DWORD value) const {
  kit::UniqueRegKey key;
  // The key is created when it is missing. A failure at either step raises with its status, and
  // the error is labelled "RegSetValueEx" in both cases.
  LSTATUS status = RegCreateKeyExW(HKEY_CURRENT_USER, Section().c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                   key.put(), nullptr);
  if (status == ERROR_SUCCESS) {
    status = RegSetValueExW(key.get(), kit::Widen(name).c_str(), 0, REG_DWORD,
                            reinterpret_cast<const BYTE*>(&value), sizeof value);
  }
  if (status != ERROR_SUCCESS) throw kit::Win32Error("RegSetValueEx", static_cast<DWORD>(status), name);
}

std::string Profile::GetString(const char* name, const std::string& absent) const {
  const std::wstring section = Section();
  const std::wstring value = kit::Widen(name);
  DWORD size = 0;
  // The first call only measures the value in bytes. The buffer then gets one extra character so
  // it can hold a terminator.
  if (RegGetValueW(HKEY_CURRENT_USER, section.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
      ERROR_SUCCESS) {
    return absent;
  }
  std::vector<wchar_t> text(size / sizeof(wchar_t) + 1);
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  // If the value changes between the two calls and no longer fits, this call fails and absent is
  // returned.
  if (RegGetValueW(HKEY_CURRENT_USER, section.c_str(), value.c_str(), RRF_RT_REG_SZ, nullptr, text.data(),
                   &size) != ERROR_SUCCESS) {
    return absent;
  }
  return kit::Narrow(text.data());
}

void Profile::DeleteValue(const char* name) const {
  // The result is ignored, so deleting a value that does not exist is not an error.
  RegDeleteKeyValueW(HKEY_CURRENT_USER, Section().c_str(), kit::Widen(name).c_str());
}

std::string ThisModuleName() {
  HMODULE self = nullptr;
  // Passing this function's address finds the module that contains it rather than the process's
  // executable. The unchanged reference count means the handle needs no release.
  GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                     reinterpret_cast<LPCWSTR>(&ThisModuleName), &self);
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(self, path.data(), static_cast<DWORD>(path.size()));
    // GetModuleFileNameW fills the whole buffer when the name is cut off. The buffer therefore
    // doubles from MAX_PATH until the length comes back shorter.
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  const size_t slash = path.find_last_of(L"\\/");
  std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
  const size_t dot = name.find_last_of(L'.');
  // Only the last dot is cut. For example, "C:\x\zvcomm.dll" gives "zvcomm" and "a.b.dll" gives
  // "a.b"; a name with no dot is kept whole.
  if (dot != std::wstring::npos) name.resize(dot);
  return kit::Narrow(name);
}
