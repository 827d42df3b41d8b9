// A WGL rendering context, deleted through the wglDeleteContext of the library that made it.
#pragma once

#include <utility>

#include "platform/win32.h"

namespace qor {

using GLContextDeleter = decltype(&::wglDeleteContext);

class ScopedGLContext {
 public:
  // Takes a context just created (or null, when creating it failed).
  ScopedGLContext(HGLRC context, GLContextDeleter deleter) : _Context(context), _Deleter(deleter) {}
  ~ScopedGLContext() {
    if (_Context != nullptr) _Deleter(_Context);
  }
  ScopedGLContext(ScopedGLContext&& other) noexcept
      : _Context(std::exchange(other._Context, nullptr)), _Deleter(other._Deleter) {}
  ScopedGLContext& operator=(ScopedGLContext&&) = delete;
  ScopedGLContext(const ScopedGLContext&) = delete;
  ScopedGLContext& operator=(const ScopedGLContext&) = delete;

  HGLRC Get() const { return _Context; }
  bool IsValid() const { return _Context != nullptr; }

 private:
  HGLRC _Context;
  GLContextDeleter _Deleter;
};

}  // namespace qor
