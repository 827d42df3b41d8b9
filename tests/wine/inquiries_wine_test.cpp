// Processor, host, OS level, locale and environment inquiries of the real DLL under Wine.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>

#include "QORDumpConfig.h"
#include "tests/wine/wine_support.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string FirstLine(const std::string& text) { return text.substr(0, text.find_first_of("\r\n")); }

TEST(WineProcessor, X64CheckGivesMinusOneWithOnlyTheReference) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  ASSERT_EQ(system.wProcessorArchitecture, PROCESSOR_ARCHITECTURE_AMD64);
  char description[256];
  char reference[64];
  std::memset(description, '#', sizeof(description));
  std::memset(reference, '#', sizeof(reference));
  QORDumpConfig config;
  EXPECT_EQ(config.IsProcessorOK(description, sizeof(description), reference, sizeof(reference)),
            QORProcessorCheck::NotReference);
  std::string expected = "Intel Pentium II Family, GenuineIntel";
  expected.resize(sizeof(reference), '\0');
  EXPECT_EQ(std::string(reference, sizeof(reference)), expected);
  EXPECT_EQ(std::string(description, sizeof(description)), std::string(sizeof(description), '#'));
}

TEST(WineProcessor, DescriptionIsTheProcessorNameWithTheLogicalProcessorCount) {
  SYSTEM_INFO system{};
  GetSystemInfo(&system);
  QORDumpConfig config;
  std::string text = config.GetProcessorAndNb().ConvertToChar();
  std::string suffix = "  ( x " + std::to_string(system.dwNumberOfProcessors) + ")";
  ASSERT_GE(text.size(), suffix.size()) << text;
  EXPECT_EQ(text.substr(text.size() - suffix.size()), suffix) << text;

  auto name = winetest::QueryRegistryValue(L"HKLM\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0",
                                           L"ProcessorNameString");
  if (name) {
    std::string trimmed = name->Data.substr(0, name->Data.find_last_not_of(' ') + 1);
    EXPECT_EQ(text.substr(0, text.size() - suffix.size()), trimmed.substr(trimmed.find_first_not_of(' ')));
  }
}

TEST(WineSystem, HostNameIsTheHostsName) {
  auto host = winetest::ReadHostFile(L"Z:\\proc\\sys\\kernel\\hostname");
  ASSERT_TRUE(host.has_value());
  std::string expected = FirstLine(*host);
  expected = expected.substr(0, expected.find('.'));  // the DNS host name is the first label
  ASSERT_FALSE(expected.empty());
  QORDumpConfig config;
  EXPECT_EQ(Lower(config.GetHostName().ConvertToChar()), Lower(expected));

  winetest::CommandOutput printed = winetest::RunCommand(L"hostname");
  ASSERT_TRUE(printed.Started);
  EXPECT_EQ(Lower(config.GetHostName().ConvertToChar()), Lower(FirstLine(printed.Text)));
}

TEST(WineSystem, OsLevelNamesTheVersionRtlGetVersionReports) {
  using RtlGetVersionFunction = LONG(WINAPI*)(OSVERSIONINFOW*);
  auto query = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void (*)()>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion")));
  ASSERT_NE(query, nullptr);
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  ASSERT_EQ(query(&version), 0);
  std::string expected = "Windows NT " + std::to_string(version.dwMajorVersion) + "." +
                         std::to_string(version.dwMinorVersion) + " Build " +
                         std::to_string(version.dwBuildNumber);
  QORDumpConfig config;
  std::string level = config.GetOsLevel().ConvertToChar();
  EXPECT_EQ(level.substr(0, expected.size()), expected) << level;
}

TEST(WineSystem, EnvironmentListingIsOneStringWithTheTestsVariable) {
  ASSERT_TRUE(SetEnvironmentVariableW(L"QOR_WINE_PROBE", L"value with spaces"));
  QORListValQORUnicodeString variables = QORDumpConfig::GetRegistryVariables();
  ASSERT_EQ(variables.Size(), 1);
  std::string listing = variables[1].ConvertToChar();
  EXPECT_NE(listing.find("QOR_WINE_PROBE=value with spaces\n"), std::string::npos) << listing;
  SetEnvironmentVariableW(L"QOR_WINE_PROBE", nullptr);
}

TEST(WineSystem, LocaleHasANameThatStays) {
  QORDumpConfig config;
  std::string first = config.GetLocale().ConvertToChar();
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(config.GetLocale().ConvertToChar(), first);
  config.MultiLanguage(0, 0);
}

}  // namespace
