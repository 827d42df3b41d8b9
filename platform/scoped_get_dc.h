// A device context taken with GetDC, given back with ReleaseDC for the same window.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedGetDC {
 public:
  // GetDC(window); a null window is the whole screen. Check IsValid() for failure.
  explicit ScopedGetDC(HWND window) : _Window(window), _DC(GetDC(window)) {}
  ~ScopedGetDC() { Release(); }
  ScopedGetDC(ScopedGetDC&& other) noexcept
      : _Window(std::exchange(other._Window, nullptr)), _DC(std::exchange(other._DC, nullptr)) {}
  ScopedGetDC& operator=(ScopedGetDC&& other) noexcept {
    if (this != &other) {
      Release();
      _Window = std::exchange(other._Window, nullptr);
      _DC = std::exchange(other._DC, nullptr);
    }
    return *this;
  }
  ScopedGetDC(const ScopedGetDC&) = delete;
  ScopedGetDC& operator=(const ScopedGetDC&) = delete;

  void Release() {
    if (_DC != nullptr) ReleaseDC(_Window, std::exchange(_DC, nullptr));
  }

  HDC Get() const { return _DC; }
  bool IsValid() const { return _DC != nullptr; }

 private:
  HWND _Window;
  HDC _DC;
};

}  // namespace qor
