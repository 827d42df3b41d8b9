// The firmware under Wine: the SMBIOS table Wine builds (its strings from the host's DMI files,
// empty where the host has none, which the family then says), no GetFirmwareType export handled,
// and no Secure Boot state.
#include <gtest/gtest.h>

#include <string>

#include "inventory/firmware/firmware.h"
#include "tests/wine/wine_support.h"

namespace {

// A host DMI file's first line, or empty when the host has none.
std::string HostDmi(const wchar_t* name) {
  auto text = winetest::ReadHostFile(std::wstring(L"Z:\\sys\\class\\dmi\\id\\") + name);
  if (!text) return {};
  return text->substr(0, text->find('\n'));
}

TEST(WineInventoryFirmware, TheTableWineBuildsAgreesWithTheHostsDmiFiles) {
  auto table = inventory::ReadSmbiosTable();
  ASSERT_TRUE(table.HasValue()) << inventory::FailureText(table.failure);
  // Independently: the version bytes of the header as read by hand.
  ASSERT_GE(table->size(), 8u);
  inventory::Firmware firmware = inventory::ReadFirmware();
  ASSERT_TRUE(firmware.smbios.version.HasValue());
  EXPECT_EQ(*firmware.smbios.version, std::to_string((*table)[1]) + "." + std::to_string((*table)[2]));

  const struct {
    const wchar_t* file;
    const inventory::Read<std::string>& fact;
  } facts[] = {
      {L"sys_vendor", firmware.smbios.manufacturer},       {L"product_name", firmware.smbios.product},
      {L"product_version", firmware.smbios.systemVersion}, {L"bios_vendor", firmware.smbios.biosVendor},
      {L"bios_version", firmware.smbios.biosVersion},      {L"bios_date", firmware.smbios.biosReleaseDate}};
  for (const auto& f : facts) {
    SCOPED_TRACE(std::string(f.file, f.file + wcslen(f.file)));
    const std::string host = HostDmi(f.file);
    if (host.empty()) {
      ASSERT_FALSE(f.fact.HasValue()) << *f.fact;
      EXPECT_EQ(inventory::FailureText(f.fact.failure), "the firmware table names no string for it");
    } else {
      ASSERT_TRUE(f.fact.HasValue()) << inventory::FailureText(f.fact.failure);
      EXPECT_EQ(*f.fact, host);
    }
  }
}

TEST(WineInventoryFirmware, FirmwareTypeWhereKernel32ExportsIt) {
  const bool exported = GetProcAddress(GetModuleHandleW(L"kernel32"), "GetFirmwareType") != nullptr;
  auto type = inventory::ReadFirmwareType();
  if (exported)
    EXPECT_TRUE(type.HasValue() || type.failure.reason != nullptr) << inventory::FailureText(type.failure);
  else
    EXPECT_EQ(inventory::FailureText(type.failure), "the system has no GetFirmwareType");
}

TEST(WineInventoryFirmware, NoSecureBootState) {
  EXPECT_FALSE(winetest::QueryRegistryValue(L"HKLM\\SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State",
                                            L"UEFISecureBootEnabled"));
  auto secureBoot = inventory::ReadSecureBoot();
  EXPECT_EQ(inventory::FailureText(secureBoot.failure), "the system does not say");
}

}  // namespace
