// The version resources of the shipped binaries: read back with the version API and through the
// module's own file version probe, each must carry the project's version and names.
#include <gtest/gtest.h>

#include <string>

#include "QORDumpConfig.h"
#include "tests/wine/system_file_wine.h"
#include "tests/wine/version_info_wine.h"

namespace {

TEST(WineVersionResource, ShippedBinariesCarryTheProjectVersion) {
  const std::string version = QOR_PROJECT_VERSION;
  for (const wchar_t* name : {L"QORDumpConfig.dll", L"QX0BASE.dll", L"dumpconfig.exe"}) {
    const std::wstring wideName = name;
    std::string narrowName(wideName.begin(), wideName.end());
    SCOPED_TRACE(narrowName);
    const std::wstring path = winetest::ProgramFolder() + name;
    EXPECT_EQ(winetest::FixedVersionOf(path), QOR_PROJECT_FILE_VERSION);
    EXPECT_EQ(winetest::VersionTextOf(path, L"FileVersion"), version);
    EXPECT_EQ(winetest::VersionTextOf(path, L"ProductVersion"), version);
    EXPECT_EQ(winetest::VersionTextOf(path, L"ProductName"), "QORDumpConfig");
    EXPECT_EQ(winetest::VersionTextOf(path, L"CompanyName"), "QOR");
    EXPECT_EQ(winetest::VersionTextOf(path, L"OriginalFilename"), narrowName);
    EXPECT_NE(winetest::VersionTextOf(path, L"FileDescription"), "");
    EXPECT_NE(winetest::VersionTextOf(path, L"LegalCopyright").find("QOR"), std::string::npos);

    // The module's probe looks in the system directory, so it gets a copy there.
    winetest::ScopedSystemFile copy(name, path);
    ASSERT_TRUE(copy.IsPlaced());
    QORDumpConfig config;
    ASSERT_EQ(config.GetVersion(narrowName.data()), 0);
    EXPECT_STREQ(config.GetProductVersion().ConvertToChar(), version.c_str());
    EXPECT_STREQ(config.GetFileVersion().ConvertToChar(), version.c_str());
    EXPECT_STREQ(config.GetFile().ConvertToChar(), QOR_PROJECT_FILE_VERSION);
    EXPECT_STREQ(config.GetDate().ConvertToChar(), "");
  }
}

}  // namespace
