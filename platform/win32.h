// The one header through which the code reaches the platform. On Windows it is the real Win32;
// on the Linux test bench it is our own declarations, answered by the simulated machine.
#pragma once

#ifdef _WIN32
#include <GL/gl.h>
#include <nb30.h>
#include <ntddndis.h>
#include <windows.h>
#include <tlhelp32.h>
#include <winioctl.h>
// The monitors of the inventory: the DPI types (GetDpiForMonitor itself is looked up at run time).
#include <shellscalingapi.h>
// A UTF-16 literal of the platform's WCHAR type.
#define QOR_W(s) L##s
#else
#include "platform/sim/win32/api.h"
#define QOR_W(s) u##s
#endif
