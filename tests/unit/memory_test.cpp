// Memory figures of the snapshot: their text in mebibytes and the memory check.
#include <string>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "tests/common/unwritten.h"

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
    SCOPED_TRACE(c.bytes);
    sim::Machine m;
    m.system().memory.ullTotalPhys = c.bytes;
    m.system().memory.ullTotalVirtual = c.bytes;
    m.system().memory.ullTotalPageFile = c.bytes;
    QORDumpConfig config;
    EXPECT_STREQ(config.GetPhysicalMemory().ConvertToChar(), c.physical);
    EXPECT_STREQ(config.GetVirtualMemory().ConvertToChar(), c.other);
    EXPECT_STREQ(config.GetPaging().ConvertToChar(), c.other);
  }
}

TEST_F(MemoryTest, CheckJudgesPhysicalMemoryAgainst255MiB) {
  struct Case {
    unsigned long long bytes;
    QORMemoryCheck::Status verdict;
  } cases[] = {
      {2147483648ull, QORMemoryCheck::Enough},
      {267386880ull, QORMemoryCheck::Enough},
      {267386879ull, QORMemoryCheck::TooLittle},
      {268435456ull, QORMemoryCheck::Enough},
      {0, QORMemoryCheck::TooLittle},
      {0xFFFFFFFFFFFFFFFFull, QORMemoryCheck::Enough},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    sim::Machine m;
    m.system().memory.ullTotalPhys = c.bytes;
    m.system().memory.ullTotalVirtual = 0;  // only physical memory is judged
    QORDumpConfig config;
    unsigned long long found = kUnwritten, required = kUnwritten;
    EXPECT_EQ(config.IsMemoryOK(&found, &required), c.verdict);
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
  unsigned long long found = kUnwritten, required = kUnwritten;
  EXPECT_EQ(config.IsMemoryOK(&found, &required), QORMemoryCheck::TooLittle);
  EXPECT_EQ(found, 0u);
  EXPECT_STREQ(config.GetVirtualMemory().ConvertToChar(), "   0.000 Mo");
}

}  // namespace
