#include "platform/sim/firmware.h"

namespace sim {

namespace {

// Adds `text` as the next string of `structure` and gives its number, or 0 for an empty text.
BYTE StringNumber(SmbiosStructure& structure, const std::string& text) {
  if (text.empty()) return 0;
  structure.strings.push_back(text);
  return static_cast<BYTE>(structure.strings.size());
}

}  // namespace

Bytes SmbiosTable(BYTE major, BYTE minor, const std::vector<SmbiosStructure>& structures) {
  Bytes table;
  WORD handle = 0;
  auto add = [&](const SmbiosStructure& structure) {
    table.push_back(structure.type);
    table.push_back(static_cast<BYTE>(4 + structure.formatted.size()));
    table.push_back(static_cast<BYTE>(handle));
    table.push_back(static_cast<BYTE>(handle >> 8));
    ++handle;
    table.insert(table.end(), structure.formatted.begin(), structure.formatted.end());
    for (const std::string& text : structure.strings) {
      table.insert(table.end(), text.begin(), text.end());
      table.push_back(0);
    }
    if (structure.strings.empty()) table.push_back(0);
    table.push_back(0);
  };
  for (const SmbiosStructure& structure : structures) add(structure);
  add(SmbiosStructure{127, {}, {}});
  Bytes answer{0, major, minor, 0};
  Bytes length = DwordBytes(static_cast<std::uint32_t>(table.size()));
  answer.insert(answer.end(), length.begin(), length.end());
  answer.insert(answer.end(), table.begin(), table.end());
  return answer;
}

SmbiosStructure SmbiosBios(const std::string& vendor, const std::string& version, const std::string& date) {
  // Offsets from 4: vendor, version, start segment (2), release date, ROM size, characteristics
  // (8), extension bytes (2), release and controller versions (4): length 0x18.
  SmbiosStructure bios{0, Bytes(0x18 - 4, 0), {}};
  bios.formatted[0] = StringNumber(bios, vendor);
  bios.formatted[1] = StringNumber(bios, version);
  bios.formatted[4] = StringNumber(bios, date);
  return bios;
}

SmbiosStructure SmbiosSystem(const std::string& manufacturer, const std::string& product,
                             const std::string& version, const std::string& serial, const std::string& sku) {
  // Offsets from 4: manufacturer, product, version, serial, UUID (16), wake-up type, SKU,
  // family: length 0x1B.
  SmbiosStructure system{1, Bytes(0x1B - 4, 0), {}};
  system.formatted[0] = StringNumber(system, manufacturer);
  system.formatted[1] = StringNumber(system, product);
  system.formatted[2] = StringNumber(system, version);
  system.formatted[3] = StringNumber(system, serial);
  system.formatted[0x19 - 4] = StringNumber(system, sku);
  return system;
}

}  // namespace sim
