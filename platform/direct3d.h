// DXGI and Direct3D 11, for the GPUs family: the platform's headers on Windows, our declarations
// (through win32.h) on the test bench. Both DLLs are loaded at run time; the interface ids come
// from the platform's static id library.
#pragma once

#include "platform/win32.h"

#ifdef _WIN32
#include <d3d10.h>
#include <d3d11.h>
#include <dxgi.h>
#endif
