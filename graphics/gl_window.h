// The hidden window of the OpenGL check and its window class.
#pragma once

#include "graphics/opengl_library.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_window.h"
#include "platform/win32.h"

namespace qor {

// The window and its DC, taken once for the pixel format and the context alike; the DC is
// given back before the window is destroyed.
struct GLWindow {
  ScopedWindow window;
  ScopedGetDC dc;
};

// A window of the module's class with its pixel format set, or nothing held when any step
// failed. The class is registered under the module's own instance at the first call of this
// load, and not tried again if that failed.
GLWindow CreateGLWindow(const char* name, int x, int y, int width, int height, BYTE pixelType,
                        DWORD extraFlags);

// Unregisters the class when this load registered it; for the module's unloading.
void UnregisterGLWindowClass();

// While it lives, the window procedure sizes the GL viewport through this entry point.
class GLViewportBinding {
 public:
  explicit GLViewportBinding(GLViewportEntry viewport);
  ~GLViewportBinding();
  GLViewportBinding(const GLViewportBinding&) = delete;
  GLViewportBinding& operator=(const GLViewportBinding&) = delete;
};

}  // namespace qor
