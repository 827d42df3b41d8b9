// GetVersion of the real DLL on files of the prefix's system32, against independent readings.
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "QORDumpConfig.h"
#include "tests/wine/system_file_wine.h"
#include "tests/wine/version_info_wine.h"

namespace {

struct Findings {
  std::string product, file, fixed, date;
};

Findings Probe(QORDumpConfig& config, std::string name) {
  EXPECT_EQ(config.GetVersion(name.data()), 0);
  return {config.GetProductVersion().ConvertToChar(), config.GetFileVersion().ConvertToChar(),
          config.GetFile().ConvertToChar(), config.GetDate().ConvertToChar()};
}

TEST(WineFileVersion, SystemDllGivesItsFixedFileVersion) {
  std::string expected = winetest::FixedVersionOf(winetest::SystemDirectory() + L"\\msvcrt.dll");
  ASSERT_FALSE(expected.empty());
  QORDumpConfig config;
  Findings found = Probe(config, "msvcrt.dll");
  EXPECT_EQ(found.fixed, expected);
  EXPECT_EQ(found.date, "");
}

TEST(WineFileVersion, VersionTextsOfTheFirstTranslation) {
  winetest::ScopedSystemFile dll(L"qorprobe.dll", winetest::VersionedDll(L"driver"));
  ASSERT_TRUE(dll.IsPlaced());
  QORDumpConfig config;
  Findings found = Probe(config, "qorprobe.dll");
  EXPECT_EQ(found.product, "QOR Sim Display 10.0");
  EXPECT_EQ(found.file, "10.0.19041.1 (sim display)");
  EXPECT_EQ(found.fixed, "10.0.19041.1");
  EXPECT_EQ(found.date, "");
}

TEST(WineFileVersion, NameWithASpaceAndALatinLetterNamesTheSameFile) {
  winetest::ScopedSystemFile dll(L"qor t\u00e9st.dll", winetest::VersionedDll(L"6_0_8267_0"));
  ASSERT_TRUE(dll.IsPlaced());
  QORDumpConfig config;
  EXPECT_EQ(Probe(config, "qor t\xe9st.dll").fixed, "6.0.8267.0");
}

TEST(WineFileVersion, FileWithoutVersionResourceGivesItsCtimeDate) {
  const long long time = 1000000000;  // 9 September 2001
  winetest::ScopedSystemFile plain(L"qornover.dll", L"", time);
  ASSERT_TRUE(plain.IsPlaced());
  std::time_t expected = time;
  QORDumpConfig config;
  Findings found = Probe(config, "qornover.dll");
  EXPECT_EQ(found.date, std::ctime(&expected));
  EXPECT_EQ(found.product + found.file + found.fixed, "");
}

TEST(WineFileVersion, MissingFileLeavesEveryFindingEmpty) {
  QORDumpConfig config;
  Probe(config, "msvcrt.dll");
  Findings found = Probe(config, "qor-no-such-file.dll");
  EXPECT_EQ(found.product + found.file + found.fixed + found.date, "");
}

}  // namespace
