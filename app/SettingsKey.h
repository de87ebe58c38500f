// The program's registry key HKEY_CURRENT_USER\SOFTWARE\Quorin\<application name>, whose values are all texts.
#pragma once

#include "kit/win/UniqueHandle.h"

#include <optional>
#include <string>
#include <string_view>

namespace kestrune {

// "SOFTWARE\Quorin\" + the application name.
std::string SettingsKeyPath(const std::string& appName);

class SettingsKey {
 public:
  // The key, created when missing when asked; nullopt when it cannot be opened.
  static std::optional<SettingsKey> Open(const std::string& appName, bool create);

  // The text of a value; nullopt when the value is missing. Throws kit::Win32Error when the value cannot be
  // read as a text (another type, or a registry failure).
  std::optional<std::string> ReadText(std::string_view name) const;
  // Writes a text value (REG_SZ); throws kit::Win32Error on failure.
  void WriteText(std::string_view name, std::string_view value) const;

 private:
  explicit SettingsKey(kit::UniqueRegKey key) : key_(std::move(key)) {}
  kit::UniqueRegKey key_;
};

// Deletes the key with all its values and subkeys. True when it is gone afterwards.
bool DeleteSettingsKey(const std::string& appName);

}  // namespace kestrune
