#include "inventory/firmware/smbios.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

namespace inventory {

namespace {

constexpr std::size_t kHeaderBytes = 8;      // calling method, major, minor, DMI revision, length
constexpr std::size_t kStructureHeader = 4;  // type, length, handle
constexpr std::uint8_t kBiosType = 0;
constexpr std::uint8_t kSystemType = 1;
constexpr std::uint8_t kEndOfTable = 127;
// The shortest structures of each type the standard ever defined (SMBIOS 2.0), and the length
// from which the system structure holds its SKU (2.4).
constexpr std::size_t kBiosMinimum = 0x12;
constexpr std::size_t kSystemMinimum = 0x08;
constexpr std::size_t kSkuOffset = 0x19;

constexpr const char* kNoBios = "the firmware table has no BIOS structure";
constexpr const char* kNoSystem = "the firmware table has no system structure";

// One structure: its formatted part (header included) and its strings, which end in a double NUL
// inside the table.
struct Structure {
  const std::uint8_t* formatted;
  std::size_t length;
  const std::uint8_t* strings;
  std::size_t stringBytes;  // up to and without the double NUL
};

// The string a formatted byte at `offset` names, bounded by the structure's strings.
Read<std::string> StringAt(const Structure& structure, std::size_t offset) {
  if (offset >= structure.length)
    return Failure::Because("the structure is too short for it in this table's version");
  std::size_t number = structure.formatted[offset];
  if (number == 0) return Failure::Because("the firmware table names no string for it");
  std::size_t at = 0;
  for (; number > 1 && at < structure.stringBytes; --number) {
    while (at < structure.stringBytes && structure.strings[at] != 0) ++at;
    ++at;  // past the NUL
  }
  if (number > 1 || at >= structure.stringBytes)
    return Failure::Because("a string number past the structure's strings");
  std::size_t end = at;
  while (end < structure.stringBytes && structure.strings[end] != 0) ++end;
  return std::string(reinterpret_cast<const char*>(structure.strings + at), end - at);
}

// The facts of the BIOS and of the system structure, each missing for `why`.
void BiosMissing(Smbios& facts, const Failure& why) {
  for (Read<std::string>* fact : {&facts.biosVendor, &facts.biosVersion, &facts.biosReleaseDate}) {
    fact->value.reset();
    fact->failure = why;
  }
}

void SystemMissing(Smbios& facts, const Failure& why) {
  for (Read<std::string>* fact :
       {&facts.manufacturer, &facts.product, &facts.systemVersion, &facts.serialNumber, &facts.sku}) {
    fact->value.reset();
    fact->failure = why;
  }
}

void TakeBios(const Structure& structure, Smbios& facts) {
  if (structure.length < kBiosMinimum)
    return BiosMissing(facts, Failure::Because("the BIOS structure is shorter than its type's minimum"));
  facts.biosVendor = StringAt(structure, 0x04);
  facts.biosVersion = StringAt(structure, 0x05);
  facts.biosReleaseDate = StringAt(structure, 0x08);
}

void TakeSystem(const Structure& structure, Smbios& facts) {
  if (structure.length < kSystemMinimum)
    return SystemMissing(facts, Failure::Because("the system structure is shorter than its type's minimum"));
  facts.manufacturer = StringAt(structure, 0x04);
  facts.product = StringAt(structure, 0x05);
  facts.systemVersion = StringAt(structure, 0x06);
  facts.serialNumber = StringAt(structure, 0x07);
  facts.sku = StringAt(structure, kSkuOffset);
}

// The facts of one kind not found, for `why`.
void Missing(Smbios& facts, bool bios, bool system, const Failure& why) {
  if (!bios) facts.biosVendor = facts.biosVersion = facts.biosReleaseDate = why;
  if (!system)
    facts.manufacturer = facts.product = facts.systemVersion = facts.serialNumber = facts.sku = why;
}

}  // namespace

Smbios SmbiosMissing(const Failure& failure) {
  Smbios facts;
  facts.version.failure = failure;
  Missing(facts, false, false, failure);
  return facts;
}

Smbios ParseSmbios(const std::uint8_t* data, std::size_t size) {
  if (data == nullptr || size < kHeaderBytes)
    return SmbiosMissing(Failure::Because("the firmware table is shorter than its header"));
  Smbios facts;
  char version[8];
  std::snprintf(version, sizeof version, "%u.%u", data[1], data[2]);
  facts.version = std::string(version);

  const std::size_t claimed = static_cast<std::size_t>(data[4]) | static_cast<std::size_t>(data[5]) << 8 |
                              static_cast<std::size_t>(data[6]) << 16 |
                              static_cast<std::size_t>(data[7]) << 24;
  // The structures as far as the header says and the bytes go.
  const std::uint8_t* const table = data + kHeaderBytes;
  const std::size_t end = claimed < size - kHeaderBytes ? claimed : size - kHeaderBytes;
  bool bios = false, system = false;
  std::size_t at = 0;
  while (at < end && !(bios && system)) {
    if (end - at < kStructureHeader || table[at + 1] < kStructureHeader) {
      Missing(facts, bios, system,
              Failure::Because("a structure of the firmware table is shorter than its header"));
      return facts;
    }
    const std::size_t length = table[at + 1];
    if (length > end - at) {
      Missing(facts, bios, system, Failure::Because("a structure of the firmware table runs past its end"));
      return facts;
    }
    // Its strings end at the first double NUL.
    const std::size_t strings = at + length;
    std::size_t stop = strings;
    while (stop + 1 < end && !(table[stop] == 0 && table[stop + 1] == 0)) ++stop;
    if (stop + 1 >= end) {
      Missing(facts, bios, system,
              Failure::Because("a structure's strings in the firmware table have no end"));
      return facts;
    }
    const Structure structure{table + at, length, table + strings, stop - strings};
    const std::uint8_t type = table[at];
    if (type == kEndOfTable) break;
    if (type == kBiosType && !bios) {
      TakeBios(structure, facts);
      bios = true;
    } else if (type == kSystemType && !system) {
      TakeSystem(structure, facts);
      system = true;
    }
    at = stop + 2;
  }
  if (!bios) BiosMissing(facts, Failure::Because(kNoBios));
  if (!system) SystemMissing(facts, Failure::Because(kNoSystem));
  return facts;
}

}  // namespace inventory
