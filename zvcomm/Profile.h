// The module's registry profile: HKEY_CURRENT_USER\Software\, the host's subkey, the module's own file
// name without extension, and the section "Comm Settings" below it.
#pragma once

#include <windows.h>

#include <mutex>
#include <string>

class Profile {
 public:
  static constexpr const char* kSection = "Comm Settings";

  // Points the profile at HKEY_CURRENT_USER\Software\<subkey>\<module name>.
  void SetKey(const std::string& subkey, const std::string& moduleName);

  DWORD GetInt(const char* name, DWORD absent) const;
  void WriteInt(const char* name, DWORD value) const;  // raises a Win32Error
  std::string GetString(const char* name, const std::string& absent) const;
  void DeleteValue(const char* name) const;

 private:
  std::wstring Section() const;

  mutable std::mutex lock_;
  std::wstring key_;
};

// The file name of the module holding this code, without folder and extension ("zvcomm").
std::string ThisModuleName();
