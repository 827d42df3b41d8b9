// A WGL rendering context, deleted through the wglDeleteContext of the library that made it.
#pragma once

#include "platform/scoped.h"

namespace qor {

using GLContextDeleter = decltype(&::wglDeleteContext);

// opengl32 is loaded at run time, so the traits carry its entry point.
struct GLContextTraits : NullHandleTraits<HGLRC> {
  explicit GLContextTraits(GLContextDeleter contextDeleter = nullptr) : deleter(contextDeleter) {}
  void Free(HGLRC context) const { deleter(context); }

  GLContextDeleter deleter;
};
// Made as ScopedGLContext(context, GLContextTraits{deleter}).
using ScopedGLContext = Scoped<GLContextTraits>;

}  // namespace qor
