// Device contexts and their capabilities.
#pragma once

#include "platform/sim/win32/types.h"

#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define COLORRES 108
#define VREFRESH 116
#define LOGPIXELSX 88  // monitors (inventory)

HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
int WINAPI GetDeviceCaps(HDC dc, int index);
