// Pixel formats, WGL contexts and the GL driver's strings.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/win32/opengl.h"

namespace sim {

struct Viewport {
  GLint x, y;
  GLsizei width, height;
  bool withContext;  // false: no context was current, so the call had no effect
};

struct OpenGL {
  // What glGetString(GL_VERSION) answers; nullopt makes it answer null.
  std::optional<std::string> version = std::string("4.6.0 Simulated GL driver");
  // false: the answer is the version's bytes alone, with no NUL after them, as a faulty driver
  // might give it; held in `unterminated` until the next answer.
  bool versionTerminated = true;
  std::unique_ptr<GLubyte[]> unterminated;
  // The request the latest ChoosePixelFormat was given.
  std::optional<PIXELFORMATDESCRIPTOR> lastRequest;
  std::map<HGLRC, HWND> contexts;  // each living context and the window it was made for
  HGLRC current = nullptr;
  std::vector<Viewport> viewports;  // every glViewport call
};

}  // namespace sim
