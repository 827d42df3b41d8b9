// Memory figures of the snapshot: their text in mebibytes and the memory check.
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"

namespace {

class MemoryTest : public MachineTest {
 protected:
  void SetPhysical(unsigned long long bytes) { machine.system().memory.ullTotalPhys = bytes; }
};

TEST_F(MemoryTest, FiguresFormatInMebibytesRightAligned) {
  struct Case {
    unsigned long long bytes;
    const char* physical;  // no unit
    const char* other;     // virtual and paging carry " Mo"
  } cases[] = {
      {2147483648ull, "2048.000", "2048.000 Mo"},
      {536870912ull, " 512.000", " 512.000 Mo"},
      {0, "   0.000", "   0.000 Mo"},
      {17179869184ull, "16384.000", "16384.000 Mo"},
      {1572864ull, "   1.500", "   1.500 Mo"},
      {0xFFFFFFFFFFFFFFFFull, "17592186044416.000", "17592186044416.000 Mo"},
      {0x8000000000000000ull, "8796093022208.000", "8796093022208.000 Mo"},
  };
  for (const auto& c : cases) {
    sim::Machine m;
    m.system().memory.ullTotalPhys = c.bytes;
    m.system().memory.ullTotalVirtual = c.bytes;
    m.system().memory.ullTotalPageFile = c.bytes;
    QORDumpConfig config;
    EXPECT_STREQ(config.GetPhysicalMemory().ConvertToChar(), c.physical) << c.bytes;
    EXPECT_STREQ(config.GetVirtualMemory().ConvertToChar(), c.other) << c.bytes;
    EXPECT_STREQ(config.GetPaging().ConvertToChar(), c.other) << c.bytes;
  }
}

TEST_F(MemoryTest, CheckJudgesPhysicalMemoryAgainst255MiB) {
  struct Case {
    unsigned long long bytes;
    int verdict;
  } cases[] = {
      {2147483648ull, 0}, {267386880ull, 0}, {267386879ull, -1},
      {268435456ull, 0},  {0, -1},           {0xFFFFFFFFFFFFFFFFull, 0},
  };
  for (const auto& c : cases) {
    sim::Machine m;
    m.system().memory.ullTotalPhys = c.bytes;
    m.system().memory.ullTotalVirtual = 0;  // only physical memory is judged
    QORDumpConfig config;
    unsigned long long found = 1, required = 1;
    EXPECT_EQ(config.IsMemoryOK(&found, &required), c.verdict) << c.bytes;
    EXPECT_EQ(found, c.bytes);
    EXPECT_EQ(required, 267386880ull);
  }
}

TEST_F(MemoryTest, FiguresAreTakenOnceAtConstruction) {
  SetPhysical(1ull << 30);
  QORDumpConfig config;
  SetPhysical(2ull << 30);
  EXPECT_STREQ(config.GetPhysicalMemory().ConvertToChar(), "1024.000");
  QORDumpConfig copy(config);
  EXPECT_STREQ(copy.GetPhysicalMemory().ConvertToChar(), "1024.000");
}

TEST_F(MemoryTest, UnreadableStatusLeavesZero) {
  machine.FailAlways(sim::Call::GlobalMemoryStatusEx, ERROR_INVALID_PARAMETER);
  QORDumpConfig config;
  unsigned long long found = 1, required = 0;
  EXPECT_EQ(config.IsMemoryOK(&found, &required), -1);
  EXPECT_EQ(found, 0u);
  EXPECT_STREQ(config.GetVirtualMemory().ConvertToChar(), "   0.000 Mo");
}

}  // namespace
