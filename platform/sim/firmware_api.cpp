// GetSystemFirmwareTable and GetFirmwareType over the simulated firmware.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/firmware.h"

using sim::Call;
using sim::Machine;

namespace {
constexpr DWORD kRawSmbios = 0x52534D42;  // 'RSMB'
}  // namespace

UINT WINAPI GetSystemFirmwareTable(DWORD provider, DWORD tableId, PVOID buffer, DWORD bytes) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetSystemFirmwareTable, &error)) return 0;
  sim::Firmware& firmware = Machine::Current().firmware();
  if (provider != kRawSmbios || tableId != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  const sim::Bytes table = firmware.smbios;
  if (!firmware.later.empty()) {
    firmware.smbios = std::move(firmware.later.front());
    firmware.later.pop_front();
  }
  if (table.empty()) {
    SetLastError(ERROR_NOT_FOUND);
    return 0;
  }
  // Documented: the size needed when the buffer is too small, and nothing written.
  if (buffer != nullptr && bytes >= table.size()) std::memcpy(buffer, table.data(), table.size());
  return static_cast<UINT>(table.size());
}

BOOL WINAPI GetFirmwareType(PFIRMWARE_TYPE type) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetFirmwareType, &error)) return FALSE;
  if (type == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  static_assert(sizeof(FIRMWARE_TYPE) == sizeof(DWORD), "the enumeration is written as a 32-bit number");
  std::memcpy(type, &Machine::Current().firmware().type, sizeof(DWORD));
  return TRUE;
}
