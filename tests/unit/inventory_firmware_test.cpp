// The firmware: the SMBIOS parser over tables good and bad, the table read when it changes size,
// the firmware type looked up at run time, Secure Boot from the registry, and every call failing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/firmware/firmware.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

using inventory::Read;
using sim::Bytes;

constexpr const char16_t* kSecureBootKey = u"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State";

Bytes GoodTable() {
  return sim::SmbiosTable(3, 4,
                          {sim::SmbiosBios("Vendor", "1.2.3", "01/02/2023"),
                           sim::SmbiosSystem("Maker", "Model 5", "Rev A", "SN-1", "SKU-9")});
}

// What a fact reads as: its value, or "-" and the reason.
std::string Shown(const Read<std::string>& fact) {
  return fact.HasValue() ? *fact : "- " + inventory::FailureText(fact.failure);
}

std::vector<std::string> AllShown(const inventory::Smbios& s) {
  return {Shown(s.version),       Shown(s.manufacturer), Shown(s.product),
          Shown(s.systemVersion), Shown(s.serialNumber), Shown(s.sku),
          Shown(s.biosVendor),    Shown(s.biosVersion),  Shown(s.biosReleaseDate)};
}

inventory::Smbios Parse(const Bytes& table) { return inventory::ParseSmbios(table.data(), table.size()); }

TEST(InventorySmbios, ReadsTheSystemAndBiosStrings) {
  EXPECT_EQ(AllShown(Parse(GoodTable())),
            (std::vector<std::string>{"3.4", "Maker", "Model 5", "Rev A", "SN-1", "SKU-9", "Vendor", "1.2.3",
                                      "01/02/2023"}));
  // Other structures before them, a second system structure after (the first counts), bytes
  // past the table's length ignored, and bytes above 0x7F kept as they are.
  sim::SmbiosStructure chassis{3, Bytes(0x11, 0), {"Chassis"}};
  chassis.formatted[0] = 1;
  Bytes table = sim::SmbiosTable(2, 8,
                                 {chassis, sim::SmbiosSystem("M\xE4ker", "P", "", "", ""),
                                  sim::SmbiosBios("V", "", "D"), sim::SmbiosSystem("Other", "", "", "", "")});
  table.insert(table.end(), {1, 200, 0, 0});
  EXPECT_EQ(AllShown(Parse(table)),
            (std::vector<std::string>{"2.8", "M\xE4ker", "P", "- the firmware table names no string for it",
                                      "- the firmware table names no string for it",
                                      "- the firmware table names no string for it", "V",
                                      "- the firmware table names no string for it", "D"}));
}

// Each fault of the bytes, read within bounds and shown as what is wrong with them.
TEST(InventorySmbios, BadTablesReadAsMissingWithTheirFault) {
  const Bytes good = GoodTable();
  const std::size_t systemAt =
      8 + 0x18 + std::string("Vendor1.2.301/02/2023").size() + 3 + 1;  // after type 0
  ASSERT_EQ(good[systemAt], 1);
  auto changed = [&](auto change) {
    Bytes table = good;
    change(table);
    return table;
  };
  auto withLength = [&](std::uint32_t length) {
    return changed([&](Bytes& t) {
      t[4] = static_cast<std::uint8_t>(length);
      t[5] = static_cast<std::uint8_t>(length >> 8);
    });
  };
  const std::string shortHeader = "- a structure of the firmware table is shorter than its header";
  const std::string pastEnd = "- a structure of the firmware table runs past its end";
  const std::string noEnd = "- a structure's strings in the firmware table have no end";
  const std::string noSystem = "- the firmware table has no system structure";
  const struct {
    const char* name;
    Bytes table;
    std::string manufacturer, sku, biosVendor;
  } cases[] = {
      {"empty", {}, "- the firmware table is shorter than its header", "", ""},
      {"short header", Bytes(good.begin(), good.begin() + 7),
       "- the firmware table is shorter than its header", "", ""},
      {"header only", withLength(0), noSystem, noSystem, "- the firmware table has no BIOS structure"},
      {"structure length below its header", changed([&](Bytes& t) { t[systemAt + 1] = 3; }), shortHeader,
       shortHeader, "Vendor"},
      {"structure length past the end", changed([&](Bytes& t) { t[systemAt + 1] = 0xF0; }), pastEnd, pastEnd,
       "Vendor"},
      {"table length cuts the strings", withLength(static_cast<std::uint32_t>(systemAt - 8 + 0x1B + 3)),
       noEnd, noEnd, "Vendor"},
      {"table length past the bytes", withLength(0xFFFF), "Maker", "SKU-9", "Vendor"},
      {"a few bytes after the last structure", changed([&](Bytes& t) {
         t.resize(t.size() - 6);  // no end-of-table structure, and two bytes of one more
         t[4] = static_cast<std::uint8_t>(t.size() - 8);
         t[5] = static_cast<std::uint8_t>((t.size() - 8) >> 8);
       }),
       "Maker", "SKU-9", "Vendor"},
      {"string number past the strings", changed([&](Bytes& t) { t[systemAt + 4] = 6; }),
       "- a string number past the structure's strings", "SKU-9", "Vendor"},
      {"system structure of SMBIOS 2.0",
       changed([&](Bytes& t) { t[systemAt + 1] = 0x08; }),  // the UUID and SKU bytes become strings
       "- a string number past the structure's strings",
       "- the structure is too short for it in this table's version", "Vendor"},
      {"system structure below its minimum", changed([&](Bytes& t) { t[systemAt + 1] = 0x07; }),
       "- the system structure is shorter than its type's minimum",
       "- the system structure is shorter than its type's minimum", "Vendor"},
      {"BIOS structure below its minimum", changed([&](Bytes& t) { t[9] = 0x11; }), shortHeader, shortHeader,
       "- the BIOS structure is shorter than its type's minimum"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    inventory::Smbios facts = Parse(c.table);
    EXPECT_EQ(Shown(facts.manufacturer), c.manufacturer);
    if (!c.sku.empty()) {
      EXPECT_EQ(Shown(facts.sku), c.sku);
    }
    if (!c.biosVendor.empty()) {
      EXPECT_EQ(Shown(facts.biosVendor), c.biosVendor);
    }
  }
}

TEST(InventorySmbios, ReadsNothingPastTheBytes) {
  // Every prefix of a good table, each in a buffer of exactly its size (the sanitizer build
  // catches a read past it).
  const Bytes good = GoodTable();
  for (std::size_t size = 0; size <= good.size(); ++size) {
    std::vector<std::uint8_t> exact(good.begin(), good.begin() + size);
    inventory::Smbios facts = inventory::ParseSmbios(exact.data(), exact.size());
    EXPECT_EQ(facts.version.HasValue(), size >= 8) << size;
  }
}

class InventoryFirmware : public MachineTest {};

TEST_F(InventoryFirmware, ReadsTheTableAskingItsSizeFirst) {
  machine.firmware().smbios = GoodTable();
  inventory::Firmware firmware = inventory::ReadFirmware();
  EXPECT_EQ(Shown(firmware.smbios.product), "Model 5");
  EXPECT_EQ(machine.Calls(sim::Call::GetSystemFirmwareTable), 2);
  ExpectNothingOpen();
}

TEST_F(InventoryFirmware, ATableThatChangesSizeBetweenTheCalls) {
  const Bytes small = sim::SmbiosTable(2, 4, {sim::SmbiosSystem("Small", "", "", "", "")});
  const Bytes large = GoodTable();
  // Grew after the size was asked: asked again at the new size.
  machine.firmware().smbios = small;
  machine.firmware().later = {large, large};
  auto grown = inventory::ReadSmbiosTable();
  ASSERT_TRUE(grown.HasValue());
  EXPECT_EQ(*grown, large);
  EXPECT_EQ(machine.Calls(sim::Call::GetSystemFirmwareTable), 3);

  // Shrank: the bytes it wrote, no more.
  sim::Machine shrinking;
  shrinking.firmware().smbios = large;
  shrinking.firmware().later = {small};
  auto shrunk = inventory::ReadSmbiosTable();
  ASSERT_TRUE(shrunk.HasValue());
  EXPECT_EQ(*shrunk, small);

  // Kept growing: given up on, with the reason.
  sim::Machine growing;
  growing.firmware().smbios = Bytes(10, 0);
  for (std::size_t size = 20; size <= 60; size += 10) growing.firmware().later.push_back(Bytes(size, 0));
  auto endless = inventory::ReadSmbiosTable();
  ASSERT_FALSE(endless.HasValue());
  EXPECT_STREQ(endless.failure.reason, "the firmware table kept growing while it was read");
}

TEST_F(InventoryFirmware, NoTableEveryFactMissingWithTheCall) {
  inventory::Firmware firmware = inventory::ReadFirmware();  // the machine has no table
  for (const std::string& shown : AllShown(firmware.smbios))
    EXPECT_EQ(shown, "- GetSystemFirmwareTable failed (error 1168)");
}

TEST_F(InventoryFirmware, FirmwareTypeWhereTheSystemExportsIt) {
  const struct {
    const char* name;
    bool exported;
    DWORD type;
    const char* shown;
  } cases[] = {
      {"UEFI", true, FirmwareTypeUefi, "UEFI"},
      {"legacy", true, FirmwareTypeBios, "BIOS"},
      {"unknown", true, FirmwareTypeUnknown, "the system does not know its firmware type"},
      {"out of range", true, 7, "the system gives a firmware type of no known kind"},
      {"not exported", false, FirmwareTypeUefi, "the system has no GetFirmwareType"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    machine.firmware().type = c.type;
    if (!c.exported) machine.modules().Find(u"kernel32")->exports.erase("GetFirmwareType");
    auto type = inventory::ReadFirmwareType();
    std::string shown = !type.HasValue()                         ? inventory::FailureText(type.failure)
                        : *type == inventory::FirmwareType::Uefi ? "UEFI"
                                                                 : "BIOS";
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(machine.Calls(sim::Call::GetFirmwareType), c.exported ? 1 : 0);
  }
}

TEST_F(InventoryFirmware, SecureBootFromTheRegistryAnyValueIsData) {
  const struct {
    const char* name;
    bool key;
    DWORD type;
    Bytes data;
    const char* shown;
  } cases[] = {
      {"on", true, REG_DWORD, sim::DwordBytes(1), "on"},
      {"off", true, REG_DWORD, sim::DwordBytes(0), "off"},
      {"no key", false, REG_NONE, {}, "the system does not say"},
      {"no value", true, REG_NONE, {}, "the system does not say"},
      {"a string", true, REG_SZ, sim::Utf16Bytes(u"1"), "UEFISecureBootEnabled is not a DWORD"},
      {"two bytes", true, REG_DWORD, {1, 0}, "UEFISecureBootEnabled is not the size of a DWORD"},
      {"empty", true, REG_DWORD, {}, "UEFISecureBootEnabled is not the size of a DWORD"},
      {"a QWORD's bytes", true, REG_DWORD, Bytes(8, 0), "UEFISecureBootEnabled is not the size of a DWORD"},
      {"long", true, REG_DWORD, Bytes(64, 1), "UEFISecureBootEnabled is longer than a DWORD"},
      {"two", true, REG_DWORD, sim::DwordBytes(2), "UEFISecureBootEnabled is neither 0 nor 1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine machine;
    if (c.key) machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kSecureBootKey);
    if (c.type != REG_NONE)
      machine.registry().SetValue(HKEY_LOCAL_MACHINE, kSecureBootKey, u"UEFISecureBootEnabled", c.type,
                                  c.data);
    auto on = inventory::ReadSecureBoot();
    EXPECT_EQ(on.HasValue() ? (*on ? "on" : "off") : inventory::FailureText(on.failure), c.shown);
    EXPECT_EQ(machine.ledger().OpenCount(), 0u);
  }
  sim::Machine denied;
  denied.registry().SetDword(HKEY_LOCAL_MACHINE, kSecureBootKey, u"UEFISecureBootEnabled", 1);
  denied.Fail(sim::Call::RegOpenKeyExW, ERROR_ACCESS_DENIED);
  EXPECT_EQ(inventory::FailureText(inventory::ReadSecureBoot().failure), "RegOpenKeyExW failed (error 5)");
}

TEST(InventoryFirmwareSweep, SweepEveryCall) {
  SweepEveryCall(
      [](sim::Machine& machine) {
        machine.firmware().smbios = GoodTable();
        machine.registry().SetDword(HKEY_LOCAL_MACHINE, kSecureBootKey, u"UEFISecureBootEnabled", 1);
      },
      [](sim::Machine& machine) {
        inventory::Firmware firmware = inventory::ReadFirmware();
        const bool tableFailed = machine.HitCall() == sim::Call::GetSystemFirmwareTable;
        for (const std::string& shown : AllShown(firmware.smbios))
          EXPECT_EQ(shown[0] == '-', tableFailed) << shown;
        const bool typeFailed = machine.HitCall() == sim::Call::GetModuleHandleW ||
                                machine.HitCall() == sim::Call::GetProcAddress ||
                                machine.HitCall() == sim::Call::GetFirmwareType;
        EXPECT_EQ(firmware.type.HasValue(), !typeFailed);
        const bool registryFailed =
            machine.HitCall() == sim::Call::RegOpenKeyExW || machine.HitCall() == sim::Call::RegQueryValueExW;
        EXPECT_EQ(firmware.secureBoot.HasValue(), !registryFailed);
      });
}

}  // namespace
