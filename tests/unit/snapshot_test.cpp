// The snapshot object: clock read, construction defaults, copying, assignment and destruction.
#include <cstring>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "platform/sim/workstation.h"
#include "tests/common/dll_records.h"
#include "tests/common/snapshot_answers.h"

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

// A workstation on which every figure and text of the snapshot is set, each to a value that
// differs with `seed`. The driver's findings come either from its version resource or from its
// file time, never both; "probe.dll", probed after construction, is of the other kind.
void Furnish(sim::Workstation& m, int seed, bool versionedDriver) {
  const std::u16string tag = sim::Widen(std::to_string(seed));
  m.system().memory.ullTotalPhys = (1ull << 30) + (seed << 20);
  m.system().memory.ullTotalVirtual = (2ull << 30) + (seed << 20);
  m.system().memory.ullTotalPageFile = (3ull << 30) + (seed << 20);
  m.SetProcessor(u"CPU " + tag, u"GenuineIntel", 4, 2000 + seed);
  int cap = 100 * seed;
  for (int index : {HORZRES, VERTRES, VREFRESH, PLANES, BITSPIXEL, NUMCOLORS, COLORRES})
    m.display().caps[index] = ++cap;

  // Each hardware text is its value's name after "HardwareInformation.", and the seed.
  const char16_t* adapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
  const std::u16string prefix = u"HardwareInformation.";
  for (const char16_t* name : {u"AdapterString", u"BiosString", u"ChipType", u"DacType"})
    m.registry().SetValue(HKEY_LOCAL_MACHINE, adapterKey, prefix + name, REG_BINARY,
                          sim::Utf16Bytes(name + (u" " + tag)));
  m.registry().SetValue(HKEY_LOCAL_MACHINE, adapterKey, u"HardwareInformation.MemorySize", REG_BINARY,
                        sim::DwordBytes(static_cast<DWORD>(seed) << 20));

  const std::u16string driver = u"driver" + tag + u".dll";
  m.registry().SetString(HKEY_LOCAL_MACHINE, u"System\\ControlSet001\\Services\\simvid", u"ImagePath",
                         u"System32\\" + driver);
  sim::File versioned;
  versioned.version = sim::VersionResource::Make(10, static_cast<WORD>(seed), 1, 2, 0x0409, 0x04B0,
                                                 u"product " + tag, u"file " + tag);
  sim::File dated;
  dated.lastWriteTime = 1000000000 + 86400 * seed;
  m.files().Add(driver, versionedDriver ? versioned : dated);
  versioned.version = sim::VersionResource::Make(5, static_cast<WORD>(seed), 3, 4, 0x0409, 0x04B0,
                                                 u"probed product " + tag, u"probed file " + tag);
  dated.lastWriteTime += 3600;
  m.files().Add(u"probe.dll", versionedDriver ? dated : versioned);
}

// The copy constructor and the assignment are the compiler's, member by member: these prove
// that none is left out. Two machines, so that between them every answer is set, and set to
// something else on each, so that an assignment that leaves a member alone shows too.
TEST_F(SnapshotTest, CopyAndAssignmentCarryEveryAnswer) {
  const struct {
    const char* name;
    bool versionedDriver;
    std::set<std::string> unset;  // the findings of the other kind
  } cases[] = {
      {"driver with version resource, dated file probed",
       true,
       {"GetDriverDate", "GetProductVersion", "GetFileVersion", "GetFile"}},
      {"dated driver, file with version resource probed",
       false,
       {"GetDriverProductVersion", "GetDriverFileVersion", "GetDriverFile", "GetDate"}},
  };
  std::vector<std::unique_ptr<QORDumpConfig>> sources;
  for (const auto& c : cases) {
    sim::Workstation m;
    Furnish(m, static_cast<int>(sources.size()) + 1, c.versionedDriver);
    sources.push_back(std::make_unique<QORDumpConfig>());
    sources.back()->GetVersion(const_cast<char*>("probe.dll"));
  }

  std::set<std::string> everSet;
  for (std::size_t at = 0; at < std::size(cases); ++at) {
    const auto& c = cases[at];
    SCOPED_TRACE(c.name);
    QORDumpConfig& source = *sources[at];
    QORDumpConfig& other = *sources[1 - at];
    const auto expected = SnapshotAnswers(source);
    const auto others = SnapshotAnswers(other);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const auto& [accessor, answer] = expected[i];
      if (c.unset.count(accessor) != 0) {
        EXPECT_EQ(answer, "") << accessor;
        continue;
      }
      EXPECT_NE(answer, "") << accessor;
      EXPECT_NE(answer, "0") << accessor;
      everSet.insert(accessor);
      if (accessor != "GetNbDLL") {
        EXPECT_NE(answer, others[i].second) << accessor;
      }
    }

    QORDumpConfig copy(source);
    EXPECT_EQ(SnapshotAnswers(copy), expected);
    QORDumpConfig target(other);
    target = source;
    EXPECT_EQ(SnapshotAnswers(target), expected);
    QORDumpConfig& same = source;
    source = same;
    EXPECT_EQ(SnapshotAnswers(source), expected);
  }
  EXPECT_EQ(everSet.size(), SnapshotAccessors().size());
}

// Each object reads a reference DLL list of its own, which outlives the object it was copied
// from and is released once whatever the order (a double release or a leak fails the sanitizer
// build).
TEST_F(SnapshotTest, EachListOutlivesTheObjectItWasCopiedFrom) {
  const auto names = [](QORDumpConfig& config) {
    Records r;
    config.CheckDLL(r.pointers.data());
    std::string all;
    for (const auto& record : r.records) all += std::string(record._DLLName.ConvertToChar()) + " ";
    return all;
  };
  const std::string fullList = "mfc42u.dll msvcp60.dll Msvcrt.dll psapi.dll Oleaut32.dll ";
  for (bool sourceFirst : {true, false}) {
    SCOPED_TRACE(sourceFirst ? "source destroyed first" : "copy destroyed first");
    auto source = std::make_unique<QORDumpConfig>();
    auto copy = std::make_unique<QORDumpConfig>(*source);
    (sourceFirst ? source : copy).reset();
    EXPECT_EQ(names(sourceFirst ? *copy : *source), fullList);
  }
  QORDumpConfig a, b;
  a = b;  // gives up a's own list
  b = a;
  QORDumpConfig& same = a;
  a = same;
  EXPECT_EQ(names(a), fullList);
  EXPECT_EQ(names(b), fullList);
  ExpectNothingOpen();
}

TEST_F(SnapshotTest, MarkerReturnsOneWithOrWithoutObjects) {
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
  QORDumpConfig config;
  EXPECT_EQ(KORVANE_YRT2_INTERNAL_QORDumpConfig(), 1);
}

}  // namespace
