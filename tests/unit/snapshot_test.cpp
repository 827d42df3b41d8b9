// The snapshot object: clock read, construction defaults, copying, assignment and destruction.
#include <cstring>

#include "QORDumpConfig.h"
#include "machine_fixture.h"

namespace {

class SnapshotTest : public MachineTest {};

struct ClockCase {
  const char* name;
  bool keyPresent;
  DWORD type;
  sim::Bytes data;
  unsigned long expected;
};

TEST_F(SnapshotTest, ClockSpeedFromTheMhzValue) {
  const ClockCase cases[] = {
      {"dword", true, REG_DWORD, sim::DwordBytes(2904), 2904},
      {"type not examined", true, REG_BINARY, {0x10, 0x27, 0, 0, 0xAA}, 10000},
      {"missing key", false, REG_DWORD, {}, 0},
      {"short value", true, REG_DWORD, {0x10, 0x27, 0}, 0},
      {"empty value", true, REG_DWORD, {}, 0},
      {"exactly 512 bytes", true, REG_BINARY, sim::Bytes(512, 1), 0x01010101},
      {"longer than 512 bytes", true, REG_BINARY, sim::Bytes(513, 1), 0},
  };
  for (const auto& c : cases) {
    sim::Machine m;
    if (c.keyPresent) m.registry().SetValue(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", c.type, c.data);
    {
      QORDumpConfig config;
      EXPECT_EQ(config.GetClockSpeed(), c.expected) << c.name;
    }
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << c.name << "\n" << m.ledger().Describe();
  }
}

TEST_F(SnapshotTest, ProcessorKeyIsClosedBeforeTheScreenIsReleased) {
  machine.registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", 3000);
  { QORDumpConfig config; }
  const auto& released = machine.ledger().Released();
  ASSERT_EQ(released.size(), 2u);
  EXPECT_EQ(released[0], "registry key 'HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0'");
  EXPECT_EQ(released[1], "device context 'screen'");
  ExpectNothingOpen();
}

TEST_F(SnapshotTest, EmptyMachineLeavesStringsEmptyAndCountsZero) {
  QORDumpConfig config;
  EXPECT_EQ(config.GetClockSpeed(), 0u);
  EXPECT_EQ(config.GetHardwareMemorySize(), 0);
  EXPECT_EQ(config.GetNbDLL(), 5);
  for (QORUnicodeString text :
       {config.GetHardwareAdapterString(), config.GetHardwareBiosString(), config.GetHardwareChipType(),
        config.GetHardwareDacType(), config.GetDriverImagePath(), config.GetDriverDLL(),
        config.GetDriverProductVersion(), config.GetDriverFileVersion(), config.GetDriverFile(),
        config.GetDriverDate(), config.GetProductVersion(), config.GetFileVersion(), config.GetFile(),
        config.GetDate()})
    EXPECT_EQ(text.GetLengthInChar(), 0) << text.ConvertToChar();
}

TEST_F(SnapshotTest, MarkerReturnsOneWithOrWithoutObjects) {
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
  QORDumpConfig config;
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
}

}  // namespace
