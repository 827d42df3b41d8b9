#include <cstdint>
#include <cstring>

#include "inventory/firmware/firmware.h"
#include "platform/win32.h"

namespace inventory {

namespace {
using GetFirmwareTypeFunction = BOOL(WINAPI*)(PFIRMWARE_TYPE);
}  // namespace

Read<FirmwareType> ReadFirmwareType() {
  // kernel32 is in every process: looked up, not loaded, so there is nothing to free.
  HMODULE kernel32 = GetModuleHandleW(QOR_W("kernel32"));
  if (kernel32 == nullptr) return Failure::Of("GetModuleHandleW", GetLastError());
  auto query = reinterpret_cast<GetFirmwareTypeFunction>(
      reinterpret_cast<void*>(GetProcAddress(kernel32, "GetFirmwareType")));
  if (query == nullptr) {
    DWORD error = GetLastError();
    if (error == ERROR_PROC_NOT_FOUND) return Failure::Because("the system has no GetFirmwareType");
    return Failure::Of("GetProcAddress", error);
  }
  FIRMWARE_TYPE answer = FirmwareTypeUnknown;
  if (!query(&answer)) return Failure::Of("GetFirmwareType", GetLastError());
  // Any number may come back: read as the number it is, never as a value of the enumeration.
  std::int32_t type = 0;
  static_assert(sizeof answer == sizeof type, "FIRMWARE_TYPE is a 32-bit enumeration");
  std::memcpy(&type, &answer, sizeof type);
  switch (type) {
    case FirmwareTypeBios:
      return FirmwareType::Bios;
    case FirmwareTypeUefi:
      return FirmwareType::Uefi;
    case FirmwareTypeUnknown:
      return Failure::Because("the system does not know its firmware type");
    default:
      return Failure::Because("the system gives a firmware type of no known kind");
  }
}

}  // namespace inventory
