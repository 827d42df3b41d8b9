// A device context taken with GetDC, given back with ReleaseDC for the same window.
#pragma once

#include "platform/scoped.h"

namespace qor {

// ReleaseDC needs the window the DC was taken for, so the traits keep it.
struct GetDCTraits : NullHandleTraits<HDC> {
  explicit GetDCTraits(HWND dcWindow = nullptr) : window(dcWindow) {}
  void Free(HDC dc) const { ReleaseDC(window, dc); }

  HWND window;
};
using ScopedGetDC = Scoped<GetDCTraits>;

// GetDC(window); a null window is the whole screen. Check IsValid() for failure.
inline ScopedGetDC GetScopedDC(HWND window) { return ScopedGetDC(GetDC(window), GetDCTraits{window}); }

}  // namespace qor
