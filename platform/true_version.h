// The true Windows version: RtlGetVersion, looked up in ntdll at run time, tells the truth where
// GetVersionExW reports what the program's manifest allows.
#pragma once

#include "platform/win32.h"

namespace qor {

// Fills `info` (its size set by the caller). Returns null, or the call that failed with what it
// gave in `error`: "GetModuleHandleW" or "GetProcAddress" (the last error), "RtlGetVersion" (its
// NTSTATUS). ntdll is always loaded, so no reference is taken.
const char* ReadTrueVersion(RTL_OSVERSIONINFOW* info, DWORD* error);

}  // namespace qor
