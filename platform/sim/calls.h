// Every Win32 call the simulated machine answers, for failure injection and call counts.
#pragma once

#include "platform/sim/win32/types.h"

// X(name) for each call, in the order of the enumeration.
#define QOR_SIM_CALLS(X)                                                   \
  X(RegOpenKeyExW)                                                         \
  X(RegOpenKeyW)                                                           \
  X(RegEnumKeyW)                                                           \
  X(RegQueryValueExW)                                                      \
  X(RegCloseKey)                                                           \
  X(GetDC)                                                                 \
  X(ReleaseDC)                                                             \
  X(GetDeviceCaps)                                                         \
  X(GlobalMemoryStatusEx)                                                  \
  X(GetSystemInfo)                                                         \
  X(GetComputerNameExW)                                                    \
  X(GetEnvironmentStringsW)                                                \
  X(GetVersionExW)                                                         \
  X(GetSystemDefaultLCID)                                                  \
  X(GetUserDefaultLCID)                                                    \
  X(GetThreadLocale)                                                       \
  X(GetSystemDefaultUILanguage)                                            \
  X(GetUserDefaultUILanguage)                                              \
  X(GetACP)                                                                \
  X(GetOEMCP)                                                              \
  X(RtlGetVersion)                                                         \
  X(GetModuleHandleW)                                                      \
  X(LoadLibraryW)                                                          \
  X(GetProcAddress)                                                        \
  X(FreeLibrary)                                                           \
  X(LocalAlloc)                                                            \
  X(GetFileAttributesExW)                                                  \
  X(GetSystemDirectoryW)                                                   \
  X(GetFileVersionInfoSizeW)                                               \
  X(GetFileVersionInfoW)                                                   \
  X(VerQueryValueW)                                                        \
  X(VerQueryValueA)                                                        \
  X(FormatMessageW)                                                        \
  X(MessageBoxW)                                                           \
  X(RegisterClassW)                                                        \
  X(UnregisterClassW)                                                      \
  X(CreateWindowExA)                                                       \
  X(DestroyWindow)                                                         \
  X(ShowWindow)                                                            \
  X(ChoosePixelFormat)                                                     \
  X(SetPixelFormat)                                                        \
  X(wglCreateContext)                                                      \
  X(wglMakeCurrent)                                                        \
  X(wglDeleteContext)                                                      \
  X(glGetString)                                                           \
  X(CreateFileW)                                                           \
  X(DeviceIoControl)                                                       \
  X(CloseHandle)                                                           \
  X(Netbios)                                                               \
  /* inventory: drives */                                                  \
  X(GetLogicalDriveStringsW)                                               \
  X(GetDriveTypeW)                                                         \
  X(GetVolumeInformationW)                                                 \
  X(GetDiskFreeSpaceExW)                                                   \
  X(GetSystemWindowsDirectoryW)                                            \
  /* inventory: firmware, TPM */                                           \
  X(GetSystemFirmwareTable)                                                \
  X(GetFirmwareType)                                                       \
  X(Tbsi_GetDeviceInfo)                                                    \
  /* The Event Log */                                                      \
  X(RegisterEventSourceW)                                                  \
  X(ReportEventW)                                                          \
  X(DeregisterEventSource)                                                 \
  /* inventory: OS release, processor cores, runtimes, reboot, monitors */ \
  X(GetLogicalProcessorInformationEx)                                      \
  X(GetLogicalProcessorInformation)                                        \
  X(GetEnvironmentVariableW)                                               \
  X(FindFirstFileW)                                                        \
  X(FindNextFileW)                                                         \
  X(FindClose)                                                             \
  X(EnumDisplayMonitors)                                                   \
  X(GetMonitorInfoW)                                                       \
  X(EnumDisplaySettingsW)                                                  \
  X(GetDpiForMonitor)                                                      \
  X(GetDpiForSystem)                                                       \
  X(SetThreadDpiAwarenessContext)                                          \
  /* The GPUs family. */                                                   \
  X(CreateDXGIFactory1)                                                    \
  X(EnumAdapters1)                                                         \
  X(GetDesc1)                                                              \
  X(CheckInterfaceSupport)                                                 \
  X(EnumOutputs)                                                           \
  X(GetDesc)                                                               \
  X(D3D11CreateDevice)                                                     \
  X(vkGetInstanceProcAddr)                                                 \
  X(vkEnumerateInstanceVersion)                                            \
  X(vkCreateInstance)                                                      \
  X(vkEnumeratePhysicalDevices)

namespace sim {

enum class Call {
#define QOR_SIM_CALL_ENUMERATOR(name) name,
  QOR_SIM_CALLS(QOR_SIM_CALL_ENUMERATOR)
#undef QOR_SIM_CALL_ENUMERATOR
      Count,
};

// The call's Win32 name, for messages.
const char* CallName(Call call);

// The error a failure of the call gives on Windows, as a fault sweep injects it: the last error
// set, or the code returned (LSTATUS for the registry, an NRC code for Netbios). 0 for a call
// that cannot fail.
DWORD FailureOf(Call call);

}  // namespace sim
