// The simulated machine's firmware: the SMBIOS table that GetSystemFirmwareTable('RSMB') hands
// out, the firmware type, and a builder of tables for the tests.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/sim/text.h"
#include "platform/sim/win32/firmware.h"

namespace sim {

struct Firmware {
  // The RSMB answer, header included, as raw bytes of any length; empty: the call fails with
  // ERROR_NOT_FOUND.
  Bytes smbios;
  // Tables the firmware holds later: after each GetSystemFirmwareTable call the first of them
  // replaces `smbios`, as a table rewritten between a program's size query and its read.
  std::deque<Bytes> later;
  // What GetFirmwareType reports, as the number it writes: any value, not only the enumeration's
  // (the call itself is an export of kernel32 in Modules).
  DWORD type = FirmwareTypeUefi;
};

// An SMBIOS structure: its type, the formatted bytes after the four-byte header (the handle is
// numbered by the table), and its strings, numbered from 1 in order.
struct SmbiosStructure {
  BYTE type = 0;
  Bytes formatted;
  std::vector<std::string> strings;
};

// The RSMB answer: the eight-byte header (calling method, major and minor version, DMI revision,
// table length) and the structures, each with its strings and double NUL, then end-of-table.
Bytes SmbiosTable(BYTE major, BYTE minor, const std::vector<SmbiosStructure>& structures);

// Type 0 and type 1 structures of full length (SMBIOS 2.4), their strings in the order given:
// BIOS vendor, version, release date; system manufacturer, product, version, serial number, SKU.
// An empty text leaves its field at string 0 (none).
SmbiosStructure SmbiosBios(const std::string& vendor, const std::string& version, const std::string& date);
SmbiosStructure SmbiosSystem(const std::string& manufacturer, const std::string& product,
                             const std::string& version, const std::string& serial, const std::string& sku);

}  // namespace sim
