// Root key names and the opening of the caller's key.
#include "zvutils/BaseKey.h"

#include <string_view>

#include "kit/text/Utf.h"
#include "zvutils/StoreFailure.h"

namespace zvutils {
namespace {

struct Root {
  std::string_view name;
  HKEY key;
};

const Root kRoots[] = {
    {"HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},   {"HKEY_CURRENT_CONFIG", HKEY_CURRENT_CONFIG},
    {"HKEY_CURRENT_USER", HKEY_CURRENT_USER},   {"HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
    {"HKEY_USERS", HKEY_USERS},
};

}  // namespace

kit::UniqueRegKey get_base_key(const char* keyPath, REGSAM access) {
  if (keyPath == nullptr || *keyPath == '\0') throw StoreFailure(E_INVALIDARG, "get_base_key(), arguments");
  const std::string_view path(keyPath);
  // The root must open the path: a root name further inside it is part of the subkey, not its root.
  const Root* root = nullptr;
  for (const Root& r : kRoots) {
    if (path.size() > r.name.size() && path.starts_with(r.name) && path[r.name.size()] == '\\') {
      root = &r;
      break;
    }
  }
  if (root == nullptr) throw StoreFailure(E_FAIL, "get_base_key(), base key unrecognized");
  const std::string_view subkey = path.substr(root->name.size() + 1);
  if (subkey.size() > kMaxSubkeyLength) throw StoreFailure(E_INVALIDARG, "get_base_key(), arguments");

  kit::UniqueRegKey key;
  if (RegCreateKeyExW(root->key, kit::Widen(subkey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                      nullptr, key.put(), nullptr) != ERROR_SUCCESS)
    throw StoreFailure(E_FAIL, "get_base_key(), RegOpenKey()");
  return key;
}

}  // namespace zvutils
