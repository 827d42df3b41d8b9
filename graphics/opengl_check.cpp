// The OpenGL check: a rendering context on a hidden window, and the driver's version.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "QORDumpConfig.h"
#include "graphics/gl_window.h"

namespace {

// One "%d" field: blanks, a sign and digits; false when there is none or it does not fit an int.
bool ReadInt(const char*& text, int* value) {
  char* end = nullptr;
  errno = 0;
  long number = std::strtol(text, &end, 10);
  if (end == text || errno == ERANGE || number < INT_MIN || number > INT_MAX) return false;
  *value = static_cast<int>(number);
  text = end;
  return true;
}

// GL's strings are terminated by contract, but a driver's is not trusted to be: no more of it
// is read than this, far more than a version needs.
constexpr std::size_t kVersionTextBound = 256;

// The version text read as "%d.%d"; whatever follows the minor number is ignored.
bool ReadVersion(const GLubyte* version, int* major, int* minor) {
  if (version == nullptr) return false;
  char bounded[kVersionTextBound + 1] = {};
  std::memcpy(bounded, version, strnlen(reinterpret_cast<const char*>(version), kVersionTextBound));
  const char* text = bounded;
  if (!ReadInt(text, major) || *text != '.') return false;
  ++text;
  return ReadInt(text, minor);
}

}  // namespace

// The outputs are written only for a version read through a current context. Locals are
// declared in the order they are taken, so every path gives them back in reverse: the context
// (still current), the window's DC, the window, and last the library.
int QORDumpConfig::CheckOpenGL(int& requiredMajor, int& requiredMinor, int& foundMajor, int& foundMinor) {
  qor::OpenGLLibrary gl;
  if (!gl.IsUsable()) return QOROpenGLCheck::NoLibrary;
  qor::GLViewportBinding viewport(gl._Viewport);

  qor::GLWindow window = qor::CreateGLWindow("QORCheckConfig", 0, 0, 100, 100, PFD_TYPE_RGBA, 0);
  if (!window.dc.IsValid()) return QOROpenGLCheck::NoContext;
  qor::ScopedGLContext context(gl._CreateContext(window.dc.Get()), qor::GLContextTraits{gl._DeleteContext});
  if (!context.IsValid()) return QOROpenGLCheck::NoContext;
  ShowWindow(window.window.Get(), SW_HIDE);

  int major = 0;
  int minor = 0;
  if (!gl._MakeCurrent(window.dc.Get(), context.Get()) ||
      !ReadVersion(gl._GetString(GL_VERSION), &major, &minor))
    return QOROpenGLCheck::NoContext;
  requiredMajor = QOROpenGLCheck::RequiredMajor;
  requiredMinor = QOROpenGLCheck::RequiredMinor;
  foundMajor = major;
  foundMinor = minor;
  return major > QOROpenGLCheck::RequiredMajor ||
                 (major == QOROpenGLCheck::RequiredMajor && minor >= QOROpenGLCheck::RequiredMinor)
             ? QOROpenGLCheck::Available
             : QOROpenGLCheck::Older;
}
