// A library loaded with LoadLibraryW, given back with FreeLibrary.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedLibrary {
 public:
  ScopedLibrary() = default;
  // LoadLibraryW(name). Check IsLoaded() for failure.
  explicit ScopedLibrary(const WCHAR* name) : _Module(LoadLibraryW(name)) {}
  ~ScopedLibrary() { Free(); }
  ScopedLibrary(ScopedLibrary&& other) noexcept : _Module(std::exchange(other._Module, nullptr)) {}
  ScopedLibrary& operator=(ScopedLibrary&& other) noexcept {
    if (this != &other) {
      Free();
      _Module = std::exchange(other._Module, nullptr);
    }
    return *this;
  }
  ScopedLibrary(const ScopedLibrary&) = delete;
  ScopedLibrary& operator=(const ScopedLibrary&) = delete;

  void Free() {
    if (_Module != nullptr) FreeLibrary(std::exchange(_Module, nullptr));
  }

  HMODULE Get() const { return _Module; }
  bool IsLoaded() const { return _Module != nullptr; }

 private:
  HMODULE _Module = nullptr;
};

}  // namespace qor
