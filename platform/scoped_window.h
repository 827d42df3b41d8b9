// A window, destroyed with DestroyWindow unless handed on with Take().
#pragma once

#include "platform/scoped.h"

namespace qor {

struct WindowTraits : NullHandleTraits<HWND> {
  static void Free(HWND window) { DestroyWindow(window); }
};
using ScopedWindow = Scoped<WindowTraits>;

}  // namespace qor
