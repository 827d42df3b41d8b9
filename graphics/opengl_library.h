// opengl32, loaded at run time so that the module also loads on a machine without OpenGL.
#pragma once

#include "platform/scoped_gl_context.h"
#include "platform/scoped_library.h"

namespace qor {

using GLViewportEntry = decltype(&::glViewport);

class OpenGLLibrary {
 public:
  // Loads "opengl32" and takes its entry points; check IsUsable() for failure.
  OpenGLLibrary();

  // Loaded, with every entry point the check calls.
  bool IsUsable() const { return _Usable; }

  decltype(&::wglCreateContext) _CreateContext = nullptr;
  decltype(&::wglMakeCurrent) _MakeCurrent = nullptr;
  GLContextDeleter _DeleteContext = nullptr;
  decltype(&::glGetString) _GetString = nullptr;
  GLViewportEntry _Viewport = nullptr;

 private:
  ScopedLibrary _Library;
  bool _Usable = false;
};

}  // namespace qor
