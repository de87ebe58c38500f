// Text values of the program's registry key.
#include "app/SettingsKey.h"

#include "kit/text/Utf.h"
#include "kit/win/Win32Error.h"

namespace kestrune {

// Path below HKEY_CURRENT_USER; for the application name "Kestrune" it is
// "SOFTWARE\Quorin\Kestrune", the key the uninstall test opens directly.
std::string SettingsKeyPath(const std::string& appName) { return "SOFTWARE\\Quorin\\" + appName; }

std::optional<SettingsKey> SettingsKey::Open(const std::string& appName, bool create) {
  const std::wstring path = kit::Widen(SettingsKeyPath(appName));
  kit::UniqueRegKey key;
  // Both branches ask for read and write access, so a key that can be read but not written does
  // not open either; with create set, an existing key is opened as it is.
  const LSTATUS status =
      create ? RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                               key.put(), nullptr)
             : RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, key.put());
  // Every failure gives nullopt without its code, including a missing key when create is false.
  if (status != ERROR_SUCCESS) return std::nullopt;
  return SettingsKey(std::move(key));
}

std::optional<std::string> SettingsKey::ReadText(std::string_view name) const {
  const std::wstring value = kit::Widen(name);
  DWORD type = 0;
  DWORD bytes = 0;
  // This first query passes no buffer and only learns the value's type and its size in bytes.
  LSTATUS status = RegQueryValueExW(key_.get(), value.c_str(), nullptr, &type, nullptr, &bytes);
  // A missing value is not an error, so the caller can apply its default.
  if (status == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (status != ERROR_SUCCESS) throw kit::Win32Error("RegQueryValueEx", status, std::string(name));
  if (type != REG_SZ && type != REG_EXPAND_SZ)
    throw kit::Win32Error("RegQueryValueEx", ERROR_INVALID_DATATYPE, std::string(name));
  // One wide character more than the reported size leaves room for a terminator the stored text
  // may lack; 10 bytes give a buffer of 6 characters.
  std::wstring text(bytes / sizeof(wchar_t) + 1, L'\0');
  // The first query overwrote bytes with the value's size, so it is set again to the whole buffer
  // before the second query.
  bytes = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  status = RegQueryValueExW(key_.get(), value.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
  // A value that grew between the two queries fails here with the registry's error and is thrown.
  if (status != ERROR_SUCCESS) throw kit::Win32Error("RegQueryValueEx", status, std::string(name));
  // The stored text may or may not carry its terminator: cut at the first zero.
  text.resize(wcsnlen(text.c_str(), bytes / sizeof(wchar_t)));
  return kit::Narrow(text);
}

void SettingsKey::WriteText(std::string_view name, std::string_view value) const {
  const std::wstring wideName = kit::Widen(name);
  const std::wstring wideValue = kit::Widen(value);
  const LSTATUS status =
      RegSetValueExW(key_.get(), wideName.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(wideValue.c_str()),
                     static_cast<DWORD>((wideValue.size() + 1) * sizeof(wchar_t)));
  if (status != ERROR_SUCCESS) throw kit::Win32Error("RegSetValueEx", status, std::string(name));
}

bool DeleteSettingsKey(const std::string& appName) {
  const std::wstring path = kit::Widen(SettingsKeyPath(appName));
  const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, path.c_str());
  // A key that is already gone counts as success, so a second reset also returns true.
  return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
}

}  // namespace kestrune
