// An open registry key, closed with RegCloseKey, and the two ways the code opens one.
#pragma once

#include "platform/scoped.h"

namespace qor {

struct RegKeyTraits : NullHandleTraits<HKEY> {
  static void Free(HKEY key) { RegCloseKey(key); }
};
using ScopedRegKey = Scoped<RegKeyTraits>;

// Opens root\path into `key`, closing what it held first; on failure the key holds nothing and
// the error code is returned.
inline LSTATUS OpenRegKey(ScopedRegKey& key, HKEY root, const WCHAR* path, REGSAM access = KEY_READ) {
  LSTATUS status = RegOpenKeyExW(root, path, 0, access, key.Out());
  if (status != ERROR_SUCCESS) static_cast<void>(key.Take());  // what a failed call left is no key
  return status;
}

// The same with RegOpenKeyW's default access. The path must not be empty: for an empty one
// RegOpenKeyW hands back root itself, which `key` would then close.
inline LSTATUS OpenRegKeyWithDefaultAccess(ScopedRegKey& key, HKEY root, const WCHAR* path) {
  LSTATUS status = RegOpenKeyW(root, path, key.Out());
  if (status != ERROR_SUCCESS) static_cast<void>(key.Take());
  return status;
}

}  // namespace qor
