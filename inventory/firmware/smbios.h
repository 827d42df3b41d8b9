// What the SMBIOS table says of the system and its BIOS, parsed from the bytes of the system's
// raw SMBIOS answer (the 'RSMB' firmware table: an eight-byte header, then the structures). The
// parser trusts no length, offset or string number in the bytes: whatever is short, cut off or
// out of range makes the facts it would have given read as missing with what is wrong.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "inventory/common/read.h"

namespace inventory {

// Strings as the table holds them: bytes, ASCII by the standard, any other byte kept as it is.
struct Smbios {
  Read<std::string> version;  // "3.4", from the header
  // The system (type 1).
  Read<std::string> manufacturer;
  Read<std::string> product;
  Read<std::string> systemVersion;
  Read<std::string> serialNumber;
  Read<std::string> sku;
  // The BIOS (type 0).
  Read<std::string> biosVendor;
  Read<std::string> biosVersion;
  Read<std::string> biosReleaseDate;
};

// Reads only the `size` bytes at `data`.
Smbios ParseSmbios(const std::uint8_t* data, std::size_t size);

// Every fact missing with one reason: for a table that could not be read at all.
Smbios SmbiosMissing(const Failure& failure);

}  // namespace inventory
