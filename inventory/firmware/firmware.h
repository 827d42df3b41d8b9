// The firmware: what its SMBIOS table says, whether it is UEFI or a legacy BIOS, and whether
// Secure Boot is on, each read on its own so that one missing answer takes nothing else away.
#pragma once

#include <cstdint>
#include <vector>

#include "inventory/common/read.h"
#include "inventory/firmware/smbios.h"

namespace inventory {

enum class FirmwareType { Bios, Uefi };

struct Firmware {
  Smbios smbios;
  Read<FirmwareType> type;
  Read<bool> secureBoot;
};

Firmware ReadFirmware();

// The parts, each as ReadFirmware reads it.
// The raw SMBIOS answer, asked for its size first; a table that grows between the two calls is
// asked for again.
Read<std::vector<std::uint8_t>> ReadSmbiosTable();
// GetFirmwareType, looked up at run time: systems before Windows 8 (and Wine) do not export it.
Read<FirmwareType> ReadFirmwareType();
// Where the system records it: SYSTEM\CurrentControlSet\Control\SecureBoot\State,
// UEFISecureBootEnabled, a DWORD 0 or 1.
Read<bool> ReadSecureBoot();

}  // namespace inventory
