// The administrator's list of certified graphics adapters: its rows, its faults by line and
// column, and which row certifies an adapter.
#include <gtest/gtest.h>

#include <string>

#include "tools/dumpconfig/facts/gpu_list.h"

namespace {

using namespace dumpconfig;

TEST(GpuList, RowsAsWritten) {
  GpuList list;
  ASSERT_EQ(ParseGpuList("\xEF\xBB\xBFvendor_id,device,minimum_driver_version,note\r\n"
                         "# a comment\n"
                         "\n"
                         "0x10de,0x2230,31.0.15.3699,\"RTX, \"\"48 GB\"\"\"\r\n"
                         "1002,*Radeon Pro*,,\n",
                         "gpus.csv", list),
            "");
  ASSERT_EQ(list.rows.size(), 2u);
  EXPECT_EQ(list.rows[0].origin, "gpus.csv:4");
  EXPECT_EQ(list.rows[0].vendorId, 0x10DEu);
  EXPECT_EQ(list.rows[0].deviceId, 0x2230u);
  EXPECT_EQ(list.rows[0].minimumDriver->text, "31.0.15.3699");
  EXPECT_EQ(list.rows[0].note, "RTX, \"48 GB\"");
  EXPECT_FALSE(list.rows[1].deviceId.has_value());
  EXPECT_EQ(list.rows[1].namePattern, "*Radeon Pro*");
  EXPECT_FALSE(list.rows[1].minimumDriver.has_value());
}

TEST(GpuList, FaultsByLineAndColumn) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"10DE,0x2230,1.0",
       "l.csv:1:16: a row has four fields: vendor id, device id or name pattern, minimum "
       "driver version, note; this one has 3"},
      {"10DE,0x2230,1.0,a,b",
       "l.csv:1:19: a row has four fields: vendor id, device id or name pattern, "
       "minimum driver version, note; this one has 5"},
      {"# x\nNVIDIA,0x2230,,",
       "l.csv:2:1: the vendor id is four hexadecimal digits, such as 10DE, not \"NVIDIA\""},
      {"10DE0,0x2230,,", "l.csv:1:1: the vendor id is four hexadecimal digits, such as 10DE, not \"10DE0\""},
      {"10DE,,,", "l.csv:1:6: a device id (0x2230) or a name pattern is needed"},
      {"10DE,0x22G0,,", "l.csv:1:6: the device id is 0x and four hexadecimal digits, not \"0x22G0\""},
      {"10DE,0x2230,31.x,",
       "l.csv:1:13: the minimum driver version is two to four numbers joined by dots, not "
       "\"31.x\""},
      {"10DE,0x2230,,\"open", "l.csv:1:14: a quoted field is not closed where it ends"},
      {"10DE,\"a\"b,,", "l.csv:1:9: a quoted field is not closed where it ends"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    GpuList list;
    EXPECT_EQ(ParseGpuList(c.text, "l.csv", list), c.error);
  }
}

TEST(GpuList, TheFirstRowThatNamesTheAdapterAndItsDriver) {
  GpuList list;
  ASSERT_EQ(ParseGpuList("10DE,0x2230,31.0.15.3699,exact\n"
                         "10DE,*rtx a?000*,,no such name\n"
                         "10DE,*RTX*Ada*,,any Ada\n",
                         "l.csv", list),
            "");
  const Version newer = *ParseVersion("31.0.15.5000"), older = *ParseVersion("31.0.15.3000");
  const struct {
    const char* name;
    std::uint32_t vendor, device;
    const char* adapter;
    const Version* driver;
    const char* row;  // its note, or none
  } cases[] = {
      {"the device and a newer driver", 0x10DE, 0x2230, "Card", &newer, "exact"},
      {"an older driver", 0x10DE, 0x2230, "Card", &older, nullptr},
      {"no driver version", 0x10DE, 0x2230, "Card", nullptr, nullptr},
      {"by name, without case", 0x10DE, 0x2704, "NVIDIA rtx 4000 ada generation", &older, "any Ada"},
      {"another vendor of the same name", 0x1002, 0x2704, "RTX Ada", &newer, nullptr},
      {"? is no wildcard", 0x10DE, 0x1, "RTX A5000", &newer, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const GpuListRow* row = CertifyingRow(list, c.vendor, c.device, c.adapter, c.driver);
    EXPECT_EQ(row != nullptr ? row->note : "none", c.row != nullptr ? c.row : "none");
  }
}

}  // namespace
