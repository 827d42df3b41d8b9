// An open registry key, closed with RegCloseKey when it goes out of scope.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedRegKey {
 public:
  ScopedRegKey() = default;
  ~ScopedRegKey() { Close(); }
  ScopedRegKey(ScopedRegKey&& other) noexcept : _Key(std::exchange(other._Key, nullptr)) {}
  ScopedRegKey& operator=(ScopedRegKey&& other) noexcept {
    if (this != &other) {
      Close();
      _Key = std::exchange(other._Key, nullptr);
    }
    return *this;
  }
  ScopedRegKey(const ScopedRegKey&) = delete;
  ScopedRegKey& operator=(const ScopedRegKey&) = delete;

  // Opens root\path; on failure the key stays closed and the error code is returned.
  LSTATUS Open(HKEY root, const WCHAR* path, REGSAM access = KEY_READ) {
    Close();
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyExW(root, path, 0, access, &key);
    if (status == ERROR_SUCCESS) _Key = key;
    return status;
  }

  // Opens root\path with RegOpenKeyW's default access. The path must not be empty: for an empty
  // one RegOpenKeyW hands back root itself, which this object would then close.
  LSTATUS OpenWithDefaultAccess(HKEY root, const WCHAR* path) {
    Close();
    HKEY key = nullptr;
    LSTATUS status = RegOpenKeyW(root, path, &key);
    if (status == ERROR_SUCCESS) _Key = key;
    return status;
  }

  void Close() {
    if (_Key != nullptr) RegCloseKey(std::exchange(_Key, nullptr));
  }

  HKEY Get() const { return _Key; }
  bool IsOpen() const { return _Key != nullptr; }

 private:
  HKEY _Key = nullptr;
};

}  // namespace qor
