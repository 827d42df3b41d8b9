// Pixel formats, WGL contexts and the GL driver's strings.
#pragma once

namespace sim {

struct OpenGL {};

}  // namespace sim
