#include "inventory/firmware/firmware.h"

namespace inventory {

Firmware ReadFirmware() {
  Firmware firmware;
  Read<std::vector<std::uint8_t>> table = ReadSmbiosTable();
  firmware.smbios =
      table.HasValue() ? ParseSmbios(table->data(), table->size()) : SmbiosMissing(table.failure);
  firmware.type = ReadFirmwareType();
  firmware.secureBoot = ReadSecureBoot();
  return firmware;
}

}  // namespace inventory
