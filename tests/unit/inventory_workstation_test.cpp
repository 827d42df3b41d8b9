// The simulated workstation's drives, firmware and TPM, whole and as its scripts change them.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "inventory/drives/drives.h"
#include "inventory/firmware/firmware.h"
#include "inventory/tpm/tpm.h"
#include "platform/sim/workstation.h"

namespace {

std::string Shown(const inventory::Failure& failure) { return "- " + inventory::FailureText(failure); }

TEST(InventoryWorkstation, EveryFamilyReadsWhole) {
  sim::Workstation machine;
  auto drives = inventory::ReadDrives();
  ASSERT_TRUE(drives.HasValue());
  ASSERT_EQ(drives->fixed.size(), 2u);  // C: and D:; the optical drive is not fixed
  const inventory::FixedDrive* system = inventory::SystemDrive(*drives);
  ASSERT_NE(system, nullptr);
  EXPECT_EQ(system->volume->label, u"System");
  EXPECT_EQ(system->space->freeBytes, 120ull << 30);

  inventory::Firmware firmware = inventory::ReadFirmware();
  EXPECT_EQ(*firmware.smbios.version, "3.4");
  EXPECT_EQ(*firmware.smbios.manufacturer, "Simulated Systems");
  EXPECT_EQ(*firmware.smbios.sku, "SKU-7000-CAD");
  EXPECT_EQ(*firmware.smbios.biosVersion, "1.14.0");
  EXPECT_EQ(*firmware.type, inventory::FirmwareType::Uefi);
  EXPECT_TRUE(*firmware.secureBoot);

  auto tpm = inventory::ReadTpm();
  ASSERT_TRUE(tpm.HasValue());
  EXPECT_TRUE(tpm->present);
  EXPECT_EQ(*tpm->version, "2.0");
  EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe();
}

TEST(InventoryWorkstation, ScriptsChangeEachFamily) {
  const struct {
    const char* script;
    std::function<std::string()> read;
    std::string shown;
  } cases[] = {
      {"drives.system_free_bytes = 1024",
       [] {
         return std::to_string(inventory::SystemDrive(*inventory::ReadDrives())->space->freeToCallerBytes);
       },
       "1024"},
      {"drives.vanished = D", [] { return Shown(inventory::ReadDrives()->fixed[1].space.failure); },
       "- GetDiskFreeSpaceExW failed (error 3)"},
      {"firmware.smbios = none", [] { return Shown(inventory::ReadFirmware().smbios.product.failure); },
       "- GetSystemFirmwareTable failed (error 1168)"},
      {"firmware.type = bios",
       [] { return *inventory::ReadFirmwareType() == inventory::FirmwareType::Bios ? "BIOS" : "UEFI"; },
       "BIOS"},
      {"firmware.type = none", [] { return Shown(inventory::ReadFirmwareType().failure); },
       "- the system has no GetFirmwareType"},
      {"firmware.secure_boot = off", [] { return *inventory::ReadSecureBoot() ? "on" : "off"; }, "off"},
      {"firmware.secure_boot = none", [] { return Shown(inventory::ReadSecureBoot().failure); },
       "- the system does not say"},
      {"tpm = 1.2", [] { return *inventory::ReadTpm()->version; }, "1.2"},
      {"tpm = none", [] { return Shown(inventory::ReadTpm()->version.failure); }, "- there is no TPM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    sim::Workstation machine;
    ASSERT_EQ(machine.Apply(c.script), "");
    EXPECT_EQ(c.read(), c.shown);
  }
  sim::Workstation machine;
  EXPECT_EQ(machine.Apply("tpm = 3.0"), "line 1: tpm: wants 1.2, 2.0 or none");
  EXPECT_EQ(machine.Apply("drives.vanished = Q"), "line 1: drives.vanished: no such drive");
}

}  // namespace
