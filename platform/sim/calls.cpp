#include "platform/sim/calls.h"

#include "platform/sim/win32/dxgi.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/messages.h"
#include "platform/sim/win32/network.h"
#include "platform/sim/win32/tbs.h"
#include "platform/vulkan.h"

namespace sim {

const char* CallName(Call call) {
  static const char* const kNames[] = {
#define QOR_SIM_CALL_NAME(name) #name,
      QOR_SIM_CALLS(QOR_SIM_CALL_NAME)
#undef QOR_SIM_CALL_NAME
  };
  int index = static_cast<int>(call);
  return index >= 0 && index < static_cast<int>(Call::Count) ? kNames[index] : "?";
}

// No default: a call added to the list without its failure makes the compiler say so.
DWORD FailureOf(Call call) {
  switch (call) {
    case Call::RegOpenKeyExW:
    case Call::RegOpenKeyW:
    case Call::RegEnumKeyW:
      return ERROR_ACCESS_DENIED;  // a key the caller may not read or list
    case Call::RegQueryValueExW:
      return ERROR_FILE_NOT_FOUND;  // the value is not there
    case Call::RegCloseKey:
    case Call::CloseHandle:
    case Call::FreeLibrary:
      return ERROR_INVALID_HANDLE;
    case Call::GetDC:
    case Call::ReleaseDC:
    case Call::ShowWindow:
    case Call::GetDeviceCaps:
      return ERROR_INVALID_WINDOW_HANDLE;
    case Call::DestroyWindow:
      return ERROR_ACCESS_DENIED;  // a window the thread does not own
    case Call::GlobalMemoryStatusEx:
    case Call::LocalAlloc:
    case Call::GetEnvironmentStringsW:
    case Call::wglCreateContext:
      return ERROR_NOT_ENOUGH_MEMORY;
    case Call::GetSystemInfo:
    case Call::GetSystemDefaultLCID:
    case Call::GetUserDefaultLCID:
    case Call::GetThreadLocale:
    case Call::GetSystemDefaultUILanguage:
    case Call::GetUserDefaultUILanguage:
    case Call::GetACP:
    case Call::GetOEMCP:
      return 0;  // cannot fail
    case Call::GetComputerNameExW:
    case Call::GetVersionExW:
      return ERROR_INVALID_PARAMETER;
    case Call::RtlGetVersion:
      return ERROR_GEN_FAILURE;  // documented to succeed; failed anyway, the caller falls back
    case Call::GetModuleHandleW:
    case Call::LoadLibraryW:
      return ERROR_MOD_NOT_FOUND;
    case Call::GetProcAddress:
      return ERROR_PROC_NOT_FOUND;
    case Call::GetFileAttributesExW:
    case Call::GetFileVersionInfoSizeW:
      return ERROR_FILE_NOT_FOUND;
    case Call::GetSystemDirectoryW:
      return ERROR_PATH_NOT_FOUND;
    case Call::GetFileVersionInfoW:
      return ERROR_RESOURCE_DATA_NOT_FOUND;
    case Call::VerQueryValueW:
    case Call::VerQueryValueA:
      return ERROR_RESOURCE_TYPE_NOT_FOUND;
    case Call::FormatMessageW:
      return ERROR_MR_MID_NOT_FOUND;
    case Call::MessageBoxW:
      return ERROR_NOT_ENOUGH_MEMORY;
    case Call::RegisterClassW:
      return ERROR_CLASS_ALREADY_EXISTS;
    case Call::UnregisterClassW:
      return ERROR_CLASS_HAS_WINDOWS;
    case Call::CreateWindowExA:
      return ERROR_CANNOT_FIND_WND_CLASS;
    case Call::ChoosePixelFormat:
    case Call::SetPixelFormat:
    case Call::wglMakeCurrent:
      return ERROR_INVALID_PIXEL_FORMAT;
    case Call::wglDeleteContext:
      return ERROR_INVALID_HANDLE;
    case Call::glGetString:
      return 0x0500;  // GL_INVALID_ENUM, which GL records for itself; the answer is null
    case Call::CreateFileW:
      return ERROR_FILE_NOT_FOUND;  // no such device
    case Call::DeviceIoControl:
      return ERROR_NOT_SUPPORTED;  // the driver does not answer the query
    case Call::Netbios:
      return NRC_SYSTEM;
    // Inventory: drives.
    case Call::GetLogicalDriveStringsW:
      return ERROR_NOT_ENOUGH_MEMORY;
    case Call::GetDriveTypeW:
      return 0;  // answers DRIVE_UNKNOWN and sets no error
    case Call::GetVolumeInformationW:
      return ERROR_NOT_READY;  // no medium in the drive
    case Call::GetDiskFreeSpaceExW:
    case Call::GetSystemWindowsDirectoryW:
      return ERROR_PATH_NOT_FOUND;
    // Inventory: firmware, TPM.
    case Call::GetSystemFirmwareTable:
      return ERROR_INVALID_FUNCTION;
    case Call::GetFirmwareType:
      return ERROR_INVALID_PARAMETER;
    case Call::Tbsi_GetDeviceInfo:
      return TBS_E_INTERNAL_ERROR;  // returned, as TBS results are
    // The Event Log
    case Call::RegisterEventSourceW:
      return ERROR_ACCESS_DENIED;  // the caller may not write to the log
    case Call::ReportEventW:
      return ERROR_LOG_FILE_FULL;
    case Call::DeregisterEventSource:
      return ERROR_INVALID_HANDLE;
    // The OS release, processor cores, runtimes, pending reboot and monitors of the inventory.
    case Call::GetLogicalProcessorInformationEx:
    case Call::GetLogicalProcessorInformation:
      return ERROR_NOT_SUPPORTED;  // a system that does not describe its processors
    case Call::GetEnvironmentVariableW:
      return ERROR_ENVVAR_NOT_FOUND;
    case Call::FindFirstFileW:
    case Call::FindNextFileW:
      return ERROR_ACCESS_DENIED;  // a folder the caller may not list
    case Call::FindClose:
      return ERROR_INVALID_HANDLE;
    case Call::EnumDisplayMonitors:
    case Call::GetMonitorInfoW:
    case Call::EnumDisplaySettingsW:
      return ERROR_INVALID_PARAMETER;  // no such monitor or mode (a session without a desktop)
    case Call::GetDpiForMonitor:
      return static_cast<DWORD>(0x80070057);  // E_INVALIDARG, the HRESULT it returns
    case Call::GetDpiForSystem:
      return 0;  // cannot fail: answers 0 when injected
    case Call::SetThreadDpiAwarenessContext:
      return ERROR_INVALID_PARAMETER;  // a context this Windows does not know
    // The GPUs family: HRESULTs, and Vulkan's results as their bits.
    case Call::CreateDXGIFactory1:
    case Call::EnumAdapters1:
    case Call::EnumOutputs:
      return static_cast<DWORD>(E_OUTOFMEMORY);
    case Call::GetDesc1:
    case Call::GetDesc:
      return static_cast<DWORD>(E_INVALIDARG);
    case Call::CheckInterfaceSupport:
    case Call::D3D11CreateDevice:
      return static_cast<DWORD>(DXGI_ERROR_UNSUPPORTED);  // no such interface; no device of those levels
    case Call::vkGetInstanceProcAddr:
      return 0;  // the entry point is not given: the answer is null
    case Call::vkEnumerateInstanceVersion:
      return static_cast<DWORD>(VK_ERROR_OUT_OF_HOST_MEMORY);
    case Call::vkCreateInstance:
      return static_cast<DWORD>(VK_ERROR_INCOMPATIBLE_DRIVER);
    case Call::vkEnumeratePhysicalDevices:
      return static_cast<DWORD>(VK_ERROR_INITIALIZATION_FAILED);
    case Call::Count:
      break;
  }
  return ERROR_INVALID_FUNCTION;
}

}  // namespace sim
