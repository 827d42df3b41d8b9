#include "inventory/firmware/firmware.h"
#include "platform/win32.h"

namespace inventory {

namespace {
constexpr DWORD kRawSmbios = 0x52534D42;  // 'RSMB'
// How often a table that grew since its size was asked is asked for again.
constexpr int kAttempts = 3;
}  // namespace

Read<std::vector<std::uint8_t>> ReadSmbiosTable() {
  UINT size = GetSystemFirmwareTable(kRawSmbios, 0, nullptr, 0);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (size == 0) return Failure::Of("GetSystemFirmwareTable", GetLastError());
    std::vector<std::uint8_t> table(size);
    UINT written = GetSystemFirmwareTable(kRawSmbios, 0, table.data(), size);
    if (written <= size) {
      if (written == 0) return Failure::Of("GetSystemFirmwareTable", GetLastError());
      table.resize(written);
      return table;
    }
    size = written;  // it grew: the size it needs now
  }
  return Failure::Because("the firmware table kept growing while it was read");
}

}  // namespace inventory
