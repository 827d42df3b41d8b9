// The snapshot object: clock read, construction defaults, copying, assignment and destruction.
#include <cstring>
#include <memory>
#include <string>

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
    SCOPED_TRACE(c.name);
    sim::Machine m;
    if (c.keyPresent) m.registry().SetValue(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", c.type, c.data);
    {
      QORDumpConfig config;
      EXPECT_EQ(config.GetClockSpeed(), c.expected);
    }
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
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

// Every accessor of the snapshot as one comparable text.
std::string Accessors(QORDumpConfig& c) {
  std::string all;
  for (int value :
       {c.GetHorizontalResolution(), c.GetVerticalResolution(), c.GetRefreshRate(), c.GetPlanes(),
        c.GetBitPixels(), c.GetNumColors(), c.GetColorRes(), c.GetHardwareMemorySize(), c.GetNbDLL()})
    all += std::to_string(value) + "|";
  all += std::to_string(c.GetClockSpeed()) + "|";
  for (QORUnicodeString text :
       {c.GetPhysicalMemory(), c.GetVirtualMemory(), c.GetPaging(), c.GetHardwareAdapterString(),
        c.GetHardwareBiosString(), c.GetHardwareChipType(), c.GetHardwareDacType(), c.GetDriverImagePath(),
        c.GetDriverDLL(), c.GetDriverProductVersion(), c.GetDriverFileVersion(), c.GetDriverFile(),
        c.GetDriverDate(), c.GetProductVersion(), c.GetFileVersion(), c.GetFile(), c.GetDate()})
    all += std::string(text.ConvertToChar()) + "|";
  return all;
}

class CopyTest : public SnapshotTest {
 protected:
  void SetUp() override {
    machine.registry().SetDword(HKEY_LOCAL_MACHINE, kProcessorKey, u"~MHz", 3101);
    machine.display().caps[HORZRES] = 2560;
    machine.system().memory.ullTotalPhys = 3ull << 30;
  }
};

TEST_F(CopyTest, CopyAndAssignmentAnswerLikeTheSource) {
  QORDumpConfig source;
  const std::string expected = Accessors(source);
  EXPECT_NE(expected.find("2560|"), std::string::npos);
  EXPECT_NE(expected.find("3101|"), std::string::npos);

  QORDumpConfig copy(source);
  EXPECT_EQ(Accessors(copy), expected);

  machine.display().caps[HORZRES] = 640;
  QORDumpConfig target;
  target = source;
  EXPECT_EQ(Accessors(target), expected);

  QORDumpConfig& same = source;
  source = same;
  EXPECT_EQ(Accessors(source), expected);
}

// Under the sanitizer build these prove that every list is released exactly once: a double
// release or a leaked list fails the run.
TEST_F(CopyTest, ListsAreReleasedOnceWhateverTheOrder) {
  {
    auto source = std::make_unique<QORDumpConfig>();
    auto copy = std::make_unique<QORDumpConfig>(*source);
    source.reset();
    EXPECT_EQ(copy->GetNbDLL(), 5);
  }
  {
    auto source = std::make_unique<QORDumpConfig>();
    auto copy = std::make_unique<QORDumpConfig>(*source);
    copy.reset();
    EXPECT_EQ(source->GetNbDLL(), 5);
  }
  {
    QORDumpConfig a, b;
    a = b;  // gives up a's own list
    b = a;
    a = a;
    EXPECT_EQ(a.GetNbDLL(), 5);
  }
  ExpectNothingOpen();
}

TEST_F(SnapshotTest, MarkerReturnsOneWithOrWithoutObjects) {
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
  QORDumpConfig config;
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
}

}  // namespace
