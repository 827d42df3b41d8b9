#include <string>

#include "inventory/firmware/firmware.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// SMBIOS strings are bytes: each byte its own character, as Latin-1 reads them.
Reading TableText(const inventory::Read<std::string>& text) {
  return InventoryReading(text, [](const std::string& bytes) { return Latin1ToUtf8(bytes); });
}

}  // namespace

void GatherFirmware(GatherContext&, SectionValues& firmware) {
  const inventory::Firmware read = inventory::ReadFirmware();
  const inventory::Smbios& smbios = read.smbios;
  firmware.Fact("manufacturer") = TableText(smbios.manufacturer);
  firmware.Fact("product") = TableText(smbios.product);
  firmware.Fact("version") = TableText(smbios.systemVersion);
  firmware.Fact("serial_number") = TableText(smbios.serialNumber);
  firmware.Fact("sku") = TableText(smbios.sku);
  firmware.Fact("bios_vendor") = TableText(smbios.biosVendor);
  firmware.Fact("bios_version") = TableText(smbios.biosVersion);
  firmware.Fact("bios_release_date") = TableText(smbios.biosReleaseDate);
  if (!smbios.version.HasValue())
    firmware.Fact("smbios_version") = MissingReading(smbios.version.failure);
  else if (std::optional<Version> version = ParseVersion(*smbios.version))
    firmware.Fact("smbios_version") = Reading{*version, ""};
  else
    firmware.Fact("smbios_version") = Reading{Absent{}, "unknown (not a version: " + *smbios.version + ")"};
  firmware.Fact("type") = InventoryReading(read.type, [](inventory::FirmwareType type) {
    return std::string(type == inventory::FirmwareType::Uefi ? "UEFI" : "BIOS");
  });
  firmware.Fact("secure_boot") = InventoryReading(read.secureBoot, [](bool on) { return on; });
}

}  // namespace dumpconfig
