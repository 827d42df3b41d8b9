// Logical drives: their roots, types, volumes and free space, and the Windows directory.
#pragma once

#include "platform/sim/win32/types.h"

#define DRIVE_UNKNOWN 0
#define DRIVE_NO_ROOT_DIR 1
#define DRIVE_REMOVABLE 2
#define DRIVE_FIXED 3
#define DRIVE_REMOTE 4
#define DRIVE_CDROM 5
#define DRIVE_RAMDISK 6

union ULARGE_INTEGER {
  struct {
    DWORD LowPart;
    DWORD HighPart;
  };
  ULONGLONG QuadPart;
};
using PULARGE_INTEGER = ULARGE_INTEGER*;

DWORD WINAPI GetLogicalDriveStringsW(DWORD chars, LPWSTR buffer);
UINT WINAPI GetDriveTypeW(LPCWSTR root);
BOOL WINAPI GetVolumeInformationW(LPCWSTR root, LPWSTR name, DWORD nameChars, LPDWORD serial,
                                  LPDWORD maximumComponentLength, LPDWORD flags, LPWSTR fileSystem,
                                  DWORD fileSystemChars);
BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                                PULARGE_INTEGER free);
UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR buffer, UINT chars);
