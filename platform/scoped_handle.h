// A kernel object handle (file, pipe, process, thread, device), closed with CloseHandle.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedHandle {
 public:
  ScopedHandle() = default;
  // Takes ownership; both the null handle and INVALID_HANDLE_VALUE mean "nothing open".
  explicit ScopedHandle(HANDLE handle) : _Handle(handle) {}
  ~ScopedHandle() { Close(); }
  ScopedHandle(ScopedHandle&& other) noexcept : _Handle(std::exchange(other._Handle, nullptr)) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) {
      Close();
      _Handle = std::exchange(other._Handle, nullptr);
    }
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;

  void Close() {
    if (IsValid()) CloseHandle(_Handle);
    _Handle = nullptr;
  }

  HANDLE Get() const { return _Handle; }
  bool IsValid() const { return _Handle != nullptr && _Handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE _Handle = nullptr;
};

}  // namespace qor
