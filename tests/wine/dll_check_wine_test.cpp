// CheckDLL of the real DLL on reference DLLs with chosen version resources in system32.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "QORDumpConfig.h"
#include "tests/common/dll_records.h"
#include "tests/wine/system_file_wine.h"

namespace {

TEST(WineDllCheck, Mfc42uVersionAgainstItsMinimum) {
  const struct {
    const wchar_t* dll;
    QORDLLCheck::Status status;
    const char* found;
  } cases[] = {
      {L"6_0_8267_0", QORDLLCheck::Meets, "6.0.8267.0"},
      {L"6_0_8266_0", QORDLLCheck::BuildTooOld, "6.0.8266.0"},
      {L"5_0_9999_0", QORDLLCheck::MajorOrMinorTooOld, "5.0.9999.0"},
      {L"6_1_0_0", QORDLLCheck::Meets, "6.1.0.0"},
      {L"6_0_40000_0", QORDLLCheck::Meets, "6.0.40000.0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.found);
    winetest::ScopedSystemFile dll(L"mfc42u.dll", winetest::VersionedDll(c.dll));
    ASSERT_TRUE(dll.IsPlaced());
    Records r;
    QORDumpConfig config;
    config.CheckDLL(r.pointers.data());
    EXPECT_EQ(r.records[0]._Status, c.status);
    EXPECT_STREQ(r.records[0]._FoundVersion.ConvertToChar(), c.found);
    EXPECT_STREQ(r.records[0]._DLLName.ConvertToChar(), "mfc42u.dll");
    EXPECT_STREQ(r.records[0]._MinVersion.ConvertToChar(), "6.00.8267.0");
  }
}

TEST(WineDllCheck, MissingDllIsReportedWithoutADate) {
  winetest::ScopedMissingSystemFile gone(L"psapi.dll");
  Records r;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  EXPECT_STREQ(r.records[3]._DLLName.ConvertToChar(), "psapi.dll");
  EXPECT_EQ(r.records[3]._Status, QORDLLCheck::MissingOrTooEarly);
  EXPECT_STREQ(r.records[3]._FoundDate.ConvertToChar(), "");
  EXPECT_STREQ(r.records[3]._FoundVersion.ConvertToChar(), "");
}

TEST(WineDllCheck, NullRecordKeepsTheNextMatchedAndASecondCallWritesNothing) {
  winetest::ScopedSystemFile dll(L"mfc42u.dll", winetest::VersionedDll(L"6_0_8267_0"));
  Records r;
  r.pointers[0] = nullptr;
  QORDumpConfig config;
  config.CheckDLL(r.pointers.data());
  EXPECT_STREQ(r.records[0]._DLLName.ConvertToChar(), "");
  EXPECT_STREQ(r.records[1]._DLLName.ConvertToChar(), "msvcp60.dll");
  EXPECT_STREQ(r.records[2]._DLLName.ConvertToChar(), "Msvcrt.dll");

  Records second;
  config.CheckDLL(second.pointers.data());
  for (const auto& record : second.records) {
    EXPECT_EQ(record._Status, kUnwritten);
    EXPECT_STREQ(record._DLLName.ConvertToChar(), "");
    EXPECT_STREQ(record._FoundVersion.ConvertToChar(), "");
  }
}

}  // namespace
