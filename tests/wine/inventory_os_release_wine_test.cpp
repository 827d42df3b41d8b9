// The OS release of the Wine prefix: its key read back with reg.exe, the numbers with ver, and
// the update revision and display version Wine does not write, written by the test.
#include <gtest/gtest.h>

#include <regex>

#include "inventory/os_release/os_release.h"
#include "tests/wine/registry_value_wine.h"
#include "tests/wine/wine_support.h"

namespace {

const wchar_t* const kKey = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(WineOsRelease, TheKeyAsRegReadsItAndNoUpdateRevisionUntilOneIsWritten) {
  std::optional<winetest::RegistryValueText> product =
      winetest::QueryRegistryValue(L"HKLM\\" + std::wstring(kKey), L"ProductName");
  std::optional<winetest::RegistryValueText> build =
      winetest::QueryRegistryValue(L"HKLM\\" + std::wstring(kKey), L"CurrentBuildNumber");
  ASSERT_TRUE(product && build);
  // ver prints "Microsoft Windows [Version 6.1.7601]" from the version the prefix claims.
  std::smatch numbers;
  const std::string ver = winetest::RunCommand(L"cmd /c ver").Text;
  ASSERT_TRUE(std::regex_search(ver, numbers, std::regex(R"((\d+)\.(\d+)\.(\d+))"))) << ver;

  winetest::ScopedValue ubr(kKey, L"UBR");
  winetest::ScopedValue display(kKey, L"DisplayVersion");
  ubr.Remove();
  display.Remove();
  inventory::OsRelease release = inventory::ReadOsRelease();
  ASSERT_TRUE(release.productName.HasValue()) << inventory::FailureText(release.productName.failure);
  EXPECT_EQ(Narrow(*release.productName), product->Data);
  ASSERT_TRUE(release.build.HasValue()) << inventory::FailureText(release.build.failure);
  EXPECT_EQ(std::to_string(*release.build), build->Data);
  EXPECT_EQ(std::to_string(*release.build), numbers[3].str());
  // Wine writes no update revision: the whole version cannot be told.
  EXPECT_EQ(inventory::FailureText(release.updateRevision.failure), "not on this system");
  EXPECT_EQ(inventory::FailureText(release.version.failure), "not on this system");

  ASSERT_TRUE(ubr.Set(REG_DWORD, {0xDB, 0x0E, 0, 0}));  // 3803
  ASSERT_TRUE(display.Set(REG_SZ, winetest::Utf16(L"22H2")));
  release = inventory::ReadOsRelease();
  ASSERT_TRUE(release.version.HasValue()) << inventory::FailureText(release.version.failure);
  EXPECT_EQ(std::to_string(release.version->major) + "." + std::to_string(release.version->minor) + "." +
                std::to_string(release.version->build) + "." + std::to_string(release.version->revision),
            numbers[1].str() + "." + numbers[2].str() + "." + numbers[3].str() + ".3803");
  ASSERT_TRUE(release.displayVersion.HasValue());
  EXPECT_EQ(Narrow(*release.displayVersion), "22H2");

  // Of the wrong size, the update revision is no number, and the version says why.
  ASSERT_TRUE(ubr.Set(REG_DWORD, {0xDB, 0x0E}));
  release = inventory::ReadOsRelease();
  EXPECT_EQ(inventory::FailureText(release.version.failure), "the value is not a four-byte REG_DWORD");
}

TEST(WineOsRelease, HostNameAsHostnamePrintsIt) {
  const inventory::Read<std::u16string> name = inventory::ReadHostName();
  ASSERT_TRUE(name.HasValue()) << inventory::FailureText(name.failure);
  std::string printed = winetest::RunCommand(L"hostname").Text;
  printed = printed.substr(0, printed.find_first_of("\r\n"));
  EXPECT_EQ(Lower(Narrow(*name)), Lower(printed));
}

}  // namespace
