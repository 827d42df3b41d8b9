// A zero-filled working block taken with LocalAlloc, given back with LocalFree.
#pragma once

#include <new>
#include <utility>

#include "platform/win32.h"

namespace qor {

class ScopedLocalBlock {
 public:
  // Running out of memory surfaces as std::bad_alloc, as it would from new.
  explicit ScopedLocalBlock(SIZE_T bytes) : _Block(LocalAlloc(LPTR, bytes)) {
    if (_Block == nullptr) throw std::bad_alloc();
  }
  ~ScopedLocalBlock() { Release(); }
  ScopedLocalBlock(ScopedLocalBlock&& other) noexcept : _Block(std::exchange(other._Block, nullptr)) {}
  ScopedLocalBlock& operator=(ScopedLocalBlock&& other) noexcept {
    if (this != &other) {
      Release();
      _Block = std::exchange(other._Block, nullptr);
    }
    return *this;
  }
  ScopedLocalBlock(const ScopedLocalBlock&) = delete;
  ScopedLocalBlock& operator=(const ScopedLocalBlock&) = delete;

  void Release() {
    if (_Block != nullptr) LocalFree(std::exchange(_Block, nullptr));
  }

  template <typename T>
  T* As() const {
    return static_cast<T*>(_Block);
  }

 private:
  HLOCAL _Block;
};

}  // namespace qor
