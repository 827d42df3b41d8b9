// The helpers of the Wine suite, since other tests take their answers as the truth.
#include "tests/wine/wine_support.h"

#include <gtest/gtest.h>

namespace {

TEST(WineSupport, RunCommandGivesOutputAndExitCode) {
  struct Case {
    const wchar_t* CommandLine;
    bool Started;
    DWORD ExitCode;
    const char* Output;
  };
  const Case cases[] = {
      {L"cmd /c echo two words", true, 0, "two words\r\n"},
      {L"cmd /c exit 7", true, 7, ""},
      {L"no_such_program_here.exe", false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.CommandLine);
    winetest::CommandOutput output = winetest::RunCommand(c.CommandLine);
    EXPECT_EQ(output.Started, c.Started);
    EXPECT_EQ(output.ExitCode, c.ExitCode);
    EXPECT_EQ(output.Text, c.Output);
  }
}

// Values written with reg add are read back as reg query prints them, names with spaces included.
TEST(WineSupport, QueryRegistryValueReadsWhatRegWrote) {
  const std::wstring key = L"HKCU\\Software\\QORWineSupportTest";
  struct Case {
    const wchar_t* Name;
    const wchar_t* Arguments;
    const char* Type;
    const char* Data;
  };
  const Case cases[] = {
      {L"Clock", L"/t REG_DWORD /d 2400", "REG_DWORD", "0x960"},
      {L"Device Description", L"/t REG_SZ /d \"Two  spaces\"", "REG_SZ", "Two  spaces"},
      {L"Empty", L"/t REG_SZ /d \"\"", "REG_SZ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    ASSERT_EQ(winetest::RunCommand(L"reg add \"" + key + L"\" /v \"" + c.Name + L"\" " + c.Arguments + L" /f")
                  .ExitCode,
              0u);
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    auto value = winetest::QueryRegistryValue(key, c.Name);
    ASSERT_TRUE(value.has_value());
    EXPECT_EQ(value->Type, c.Type);
    EXPECT_EQ(value->Data, c.Data);
  }
  EXPECT_FALSE(winetest::QueryRegistryValue(key, L"Missing").has_value());
  EXPECT_FALSE(winetest::QueryRegistryValue(key + L"\\Missing", L"Clock").has_value());
  winetest::RunCommand(L"reg delete \"" + key + L"\" /f");
}

TEST(WineSupport, ReadHostFileReadsFilesOfUnknownSize) {
  auto meminfo = winetest::ReadHostFile(L"Z:\\proc\\meminfo");
  ASSERT_TRUE(meminfo.has_value());
  EXPECT_TRUE(winetest::ProcField(*meminfo, "MemTotal").has_value()) << *meminfo;
  EXPECT_FALSE(winetest::ProcField(*meminfo, "NoSuchField").has_value());
  EXPECT_FALSE(winetest::ReadHostFile(L"Z:\\no\\such\\file").has_value());
}

}  // namespace
