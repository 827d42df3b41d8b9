// A handle opened with CreateFileW (a file or a device), closed with CloseHandle.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedFileHandle {
 public:
  ScopedFileHandle() = default;
  // Takes a CreateFileW result; INVALID_HANDLE_VALUE stays invalid and is never closed.
  explicit ScopedFileHandle(HANDLE handle) : _Handle(handle) {}
  ~ScopedFileHandle() { Close(); }
  ScopedFileHandle(ScopedFileHandle&& other) noexcept
      : _Handle(std::exchange(other._Handle, INVALID_HANDLE_VALUE)) {}
  ScopedFileHandle& operator=(ScopedFileHandle&& other) noexcept {
    if (this != &other) {
      Close();
      _Handle = std::exchange(other._Handle, INVALID_HANDLE_VALUE);
    }
    return *this;
  }
  ScopedFileHandle(const ScopedFileHandle&) = delete;
  ScopedFileHandle& operator=(const ScopedFileHandle&) = delete;

  void Close() {
    if (IsValid()) CloseHandle(std::exchange(_Handle, INVALID_HANDLE_VALUE));
  }

  HANDLE Get() const { return _Handle; }
  bool IsValid() const { return _Handle != INVALID_HANDLE_VALUE; }

 private:
  HANDLE _Handle = INVALID_HANDLE_VALUE;
};

}  // namespace qor
