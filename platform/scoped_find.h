// A folder listing opened with FindFirstFileW, closed with FindClose.
#pragma once

#include "platform/scoped.h"

namespace qor {

// FindFirstFileW fails with INVALID_HANDLE_VALUE, which is no listing to close.
struct FindTraits {
  using Handle = HANDLE;
  static Handle Invalid() { return INVALID_HANDLE_VALUE; }
  static bool IsValid(Handle handle) { return handle != INVALID_HANDLE_VALUE && handle != nullptr; }
  static void Free(Handle handle) { FindClose(handle); }
};
using ScopedFind = Scoped<FindTraits>;

}  // namespace qor
