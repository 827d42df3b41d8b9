// A window, destroyed with DestroyWindow when it goes out of scope unless handed on.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedWindow {
 public:
  // Takes a window just created (or null, when creating it failed).
  explicit ScopedWindow(HWND window) : _Window(window) {}
  ~ScopedWindow() {
    if (_Window != nullptr) DestroyWindow(_Window);
  }
  ScopedWindow(ScopedWindow&& other) noexcept : _Window(std::exchange(other._Window, nullptr)) {}
  ScopedWindow& operator=(ScopedWindow&&) = delete;
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  HWND Get() const { return _Window; }
  bool IsValid() const { return _Window != nullptr; }
  // Hands the window on; this object no longer destroys it.
  HWND Detach() { return std::exchange(_Window, nullptr); }

 private:
  HWND _Window;
};

}  // namespace qor
