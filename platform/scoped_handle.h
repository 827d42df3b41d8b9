// A kernel object handle (file, pipe, process, thread, device), closed with CloseHandle.
#pragma once

#include "platform/scoped.h"

namespace qor {

// Calls that make handles fail with either null or INVALID_HANDLE_VALUE: neither is closed.
struct HandleTraits : NullHandleTraits<HANDLE> {
  static bool IsValid(HANDLE handle) { return handle != nullptr && handle != INVALID_HANDLE_VALUE; }
  static void Free(HANDLE handle) { CloseHandle(handle); }
};
using ScopedHandle = Scoped<HandleTraits>;

}  // namespace qor
