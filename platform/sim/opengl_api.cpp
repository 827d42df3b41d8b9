// Pixel formats of window DCs, WGL contexts and the GL driver of the simulated machine. The wgl
// and gl calls are opengl32's exports, reached through the simulated loader.
#include <algorithm>
#include <memory>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/opengl.h"

using sim::Call;
using sim::Machine;

namespace {
constexpr int kPixelFormat = 1;

// The window whose DC this is; null for the screen's or an unknown DC.
sim::Window* WindowOf(HDC dc) {
  Machine& machine = Machine::Current();
  auto& held = machine.display().heldContexts;
  auto found = held.find(dc);
  return found == held.end() ? nullptr : machine.windowing().Find(found->second);
}

bool ValidRequest(const PIXELFORMATDESCRIPTOR* request) {
  return request != nullptr && request->nSize == sizeof(PIXELFORMATDESCRIPTOR) && request->nVersion == 1;
}
}  // namespace

// The driver offers one format, which has everything a window may ask for.
int WINAPI ChoosePixelFormat(HDC dc, const PIXELFORMATDESCRIPTOR* request) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::ChoosePixelFormat, &error)) return 0;
  if (request != nullptr) Machine::Current().opengl().lastRequest = *request;
  if (WindowOf(dc) == nullptr || !ValidRequest(request)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return kPixelFormat;
}

// A window's pixel format is set once, through any of its DCs.
BOOL WINAPI SetPixelFormat(HDC dc, int format, const PIXELFORMATDESCRIPTOR*) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::SetPixelFormat, &error)) return FALSE;
  sim::Window* window = WindowOf(dc);
  if (window == nullptr || format != kPixelFormat ||
      (window->pixelFormat != 0 && window->pixelFormat != format)) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return FALSE;
  }
  window->pixelFormat = format;
  return TRUE;
}

HGLRC WINAPI wglCreateContext(HDC dc) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::wglCreateContext, &error)) return nullptr;
  sim::Window* window = WindowOf(dc);
  if (window == nullptr || window->pixelFormat == 0) {
    SetLastError(ERROR_INVALID_PIXEL_FORMAT);
    return nullptr;
  }
  Machine& machine = Machine::Current();
  HGLRC context = machine.NewHandle<HGLRC>();
  machine.opengl().contexts[context] = machine.display().heldContexts[dc];
  machine.ledger().Open(sim::Resource::GLContext, context, window->name);
  return context;
}

BOOL WINAPI wglMakeCurrent(HDC dc, HGLRC context) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::wglMakeCurrent, &error)) return FALSE;
  sim::OpenGL& gl = Machine::Current().opengl();
  if (context == nullptr) {
    gl.current = nullptr;
    return TRUE;
  }
  if (gl.contexts.count(context) == 0 || WindowOf(dc) == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  gl.current = context;
  return TRUE;
}

// Deleting the current context also makes it no longer current.
BOOL WINAPI wglDeleteContext(HGLRC context) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::wglDeleteContext, &error)) return FALSE;
  Machine& machine = Machine::Current();
  sim::OpenGL& gl = machine.opengl();
  if (gl.contexts.erase(context) == 0) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (gl.current == context) gl.current = nullptr;
  machine.ledger().Close(sim::Resource::GLContext, context);
  return TRUE;
}

// Without a current context GL answers nothing.
const GLubyte* APIENTRY glGetString(GLenum name) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::glGetString, &error)) return nullptr;
  sim::OpenGL& gl = Machine::Current().opengl();
  if (gl.current == nullptr || name != GL_VERSION || !gl.version) return nullptr;
  if (gl.versionTerminated) return reinterpret_cast<const GLubyte*>(gl.version->c_str());
  gl.unterminated = std::make_unique<GLubyte[]>(gl.version->size());
  std::copy(gl.version->begin(), gl.version->end(), gl.unterminated.get());
  return gl.unterminated.get();
}

void APIENTRY glViewport(GLint x, GLint y, GLsizei width, GLsizei height) {
  sim::Answering answering;
  sim::OpenGL& gl = Machine::Current().opengl();
  gl.viewports.push_back(sim::Viewport{x, y, width, height, gl.current != nullptr});
}
