// The floors: the Win32 calls each timed member makes, in the same order and on the same data,
// made straight with none of the module's types, strings or lists around them.
#pragma once

#include <string>

#include "platform/text.h"
#include "platform/win32.h"

namespace bench {

using qor::WideText;

// The system directory followed by a backslash.
WideText SystemDirectoryPrefix();

// What the module asks of a file without version resource: its file time.
void FloorFileTime(const WideText& path);
// What GetVersion asks of one file of the system directory.
void FloorFileVersion(const char* fileName);
// QORDumpConfig(): memory, display mode, processor clock, video adapter and display driver.
void FloorConstruction();
// CheckDLL over the five reference DLLs.
void FloorCheckDLL();
// CheckNetworkAdapterEx: the network-cards walk with the driver queries, else NetBIOS.
void FloorCheckNetworkAdapterEx();
// CheckOpenGL: a hidden window with a rendering context and the driver's version.
void FloorCheckOpenGL();
// The host, OS level, processor and locale inquiries of the report.
void FloorInquiries();
// The GPUs family's reading of every adapter; with the Direct3D device of each, and with the
// Vulkan instance and its devices.
void FloorGpus(bool direct3d, bool vulkan);

}  // namespace bench
