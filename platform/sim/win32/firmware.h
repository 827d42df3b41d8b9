// The system firmware's tables and type.
#pragma once

#include "platform/sim/win32/types.h"

enum FIRMWARE_TYPE { FirmwareTypeUnknown, FirmwareTypeBios, FirmwareTypeUefi, FirmwareTypeMax };
using PFIRMWARE_TYPE = FIRMWARE_TYPE*;

UINT WINAPI GetSystemFirmwareTable(DWORD provider, DWORD tableId, PVOID buffer, DWORD bytes);
// Exported by kernel32 from Windows 8 on; the code looks it up at run time.
BOOL WINAPI GetFirmwareType(PFIRMWARE_TYPE type);
