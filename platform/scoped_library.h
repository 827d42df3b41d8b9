// A library loaded with LoadLibraryW, freed with FreeLibrary when it goes out of scope.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedLibrary {
 public:
  // LoadLibraryW(name); check IsLoaded() for failure.
  explicit ScopedLibrary(const WCHAR* name) : _Module(LoadLibraryW(name)) {}
  ~ScopedLibrary() {
    if (_Module != nullptr) FreeLibrary(_Module);
  }
  ScopedLibrary(ScopedLibrary&& other) noexcept : _Module(std::exchange(other._Module, nullptr)) {}
  ScopedLibrary& operator=(ScopedLibrary&&) = delete;
  ScopedLibrary(const ScopedLibrary&) = delete;
  ScopedLibrary& operator=(const ScopedLibrary&) = delete;

  HMODULE Get() const { return _Module; }
  bool IsLoaded() const { return _Module != nullptr; }

 private:
  HMODULE _Module;
};

}  // namespace qor
