// The one header through which the code reaches the platform. On Windows it is the real Win32;
// on the Linux test bench it is our own declarations, answered by the simulated machine.
#pragma once

#ifdef _WIN32
#include <windows.h>
#include <nb30.h>
#include <winioctl.h>
#include <ntddndis.h>
#include <GL/gl.h>
// A UTF-16 literal of the platform's WCHAR type.
#define QOR_W(s) L##s
#else
#include "platform/sim/win32/api.h"
#define QOR_W(s) u##s
#endif
