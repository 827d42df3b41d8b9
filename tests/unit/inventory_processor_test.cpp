// Cores and logical processors from the system's core records, walked by their Size fields with
// every length checked, the older list where those cannot be asked, and the vendor.
#include <cstring>

#include "inventory/processor/processor.h"
#include "inventory_facts.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

using inventory_test::Shown;

std::string Cores() {
  const inventory::Read<inventory::ProcessorCores> cores = inventory::ReadProcessorCores();
  if (!cores.HasValue()) return "missing: " + inventory::FailureText(cores.failure);
  return std::to_string(cores->physical) + " cores, " + std::to_string(cores->logical) + " logical";
}

// One record of the core relation as the system lays it out, `groups` masks long, of `size` bytes
// (0: its own size).
sim::Bytes CoreRecord(std::vector<std::uint64_t> masks, DWORD size = 0,
                      DWORD relationship = RelationProcessorCore) {
  const std::size_t masksAt = offsetof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX, Processor) +
                              offsetof(PROCESSOR_RELATIONSHIP, GroupMask);
  sim::Bytes bytes(masksAt + masks.size() * sizeof(GROUP_AFFINITY), 0);
  const DWORD stated = size != 0 ? size : static_cast<DWORD>(bytes.size());
  std::memcpy(bytes.data(), &relationship, 4);
  std::memcpy(bytes.data() + 4, &stated, 4);
  const WORD count = static_cast<WORD>(masks.size());
  std::memcpy(bytes.data() + masksAt - 2, &count, 2);
  for (std::size_t group = 0; group < masks.size(); ++group)
    std::memcpy(bytes.data() + masksAt + group * sizeof(GROUP_AFFINITY), &masks[group], 8);
  return bytes;
}

sim::Bytes Joined(std::initializer_list<sim::Bytes> parts) {
  sim::Bytes all;
  for (const sim::Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

class ProcessorCoresTest : public MachineTest {};

TEST_F(ProcessorCoresTest, CountsCoresAndTheirThreadsWithinTheRecords) {
  const sim::Bytes two = CoreRecord({0x3});
  struct Case {
    const char* name;
    std::vector<sim::Core> cores;
    std::optional<sim::Bytes> records;
    std::string expected;
  } cases[] = {
      {"four cores of two threads",
       {{0, 0x3}, {0, 0xC}, {0, 0x30}, {0, 0xC0}},
       std::nullopt,
       "4 cores, 8 logical"},
      {"cores in two groups", {{0, ~0ull}, {1, 0x1}, {1, 0x2}}, std::nullopt, "3 cores, 66 logical"},
      {"a core spanning two groups", {}, CoreRecord({0xF, 0xF0}), "1 cores, 8 logical"},
      {"records of another relation are stepped over",
       {},
       Joined({CoreRecord({0xFF}, 0, RelationCache), two}),
       "1 cores, 2 logical"},
      {"a record longer than its groups",
       {},
       Joined({CoreRecord({0x3}, 80), sim::Bytes(80 - 48, 0), two}),
       "2 cores, 4 logical"},
      {"no records", {}, sim::Bytes{}, "missing: the system listed no core"},
      {"a header cut short",
       {},
       Joined({two, sim::Bytes{0, 0, 0, 0, 48}}),
       "missing: a processor record is cut short"},
      {"a size past the end", {}, CoreRecord({0x3}, 4096), "missing: a processor record states a wrong size"},
      {"a size of zero, which would never end the walk",
       {},
       Joined({two, sim::Bytes(8, 0)}),
       "missing: a processor record states a wrong size"},
      {"a core record too short for its group count",
       {},
       CoreRecord({0x3}, 24),
       "missing: a core record is too short for its groups"},
      {"more groups than bytes",
       {},
       [&] {
         sim::Bytes record = two;
         record[30] = 9;
         return record;
       }(),
       "missing: a core record has more groups than bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.processors().cores = c.cores;
    m.processors().records = c.records;
    EXPECT_EQ(Cores(), c.expected);
  }
}

TEST_F(ProcessorCoresTest, TheOlderListWhereTheRecordsCannotBeAsked) {
  machine.processors().cores = {{0, 0x3}, {0, 0xC}, {1, 0x1}};
  machine.FailAlways(sim::Call::GetLogicalProcessorInformationEx, ERROR_NOT_SUPPORTED);
  // The older list holds the caller's group alone.
  EXPECT_EQ(Cores(), "2 cores, 4 logical");
  machine.FailAlways(sim::Call::GetLogicalProcessorInformation, ERROR_NOT_SUPPORTED);
  EXPECT_EQ(Cores(), "missing: GetLogicalProcessorInformationEx failed (error 50)");
  // A damaged answer is no reason to ask the older list.
  sim::Machine damaged;
  damaged.processors().records = CoreRecord({0x3}, 4096);
  EXPECT_EQ(Cores(), "missing: a processor record states a wrong size");
  EXPECT_EQ(damaged.Calls(sim::Call::GetLogicalProcessorInformation), 0);
}

TEST_F(ProcessorCoresTest, EveryCallFailingInTurn) {
  for (bool olderList : {true, false}) {
    SCOPED_TRACE(olderList ? "the older list stands in" : "no older list");
    SweepEveryCall(
        [&](sim::Machine& m) {
          if (!olderList) m.FailAlways(sim::Call::GetLogicalProcessorInformation, ERROR_NOT_SUPPORTED);
        },
        [&](sim::Machine& m) {
          const std::string cores = Cores();
          EXPECT_EQ(cores, olderList || !m.HitCall()
                               ? "4 cores, 8 logical"
                               : "missing: GetLogicalProcessorInformationEx failed (error 50)");
        });
  }
}

TEST_F(ProcessorCoresTest, VendorAsTheFirstProcessorsKeyNamesIt) {
  struct Case {
    const char* name;
    DWORD type;
    sim::Bytes bytes;
    std::string expected;
  } cases[] = {
      {"a vendor", REG_SZ, sim::Utf16Bytes(u"AuthenticAMD"), "AuthenticAMD"},
      {"unterminated", REG_SZ, sim::Utf16Bytes(u"GenuineIntel", false), "GenuineIntel"},
      {"of the wrong type", REG_DWORD, sim::DwordBytes(1), "missing: the value is not text"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.registry().SetValue(HKEY_LOCAL_MACHINE, kProcessorKey, u"VendorIdentifier", c.type, c.bytes);
    EXPECT_EQ(Shown(inventory::ReadProcessorVendor()), c.expected);
    EXPECT_EQ(m.ledger().OpenCount(), 0u);
  }
  SweepEveryCall(
      [](sim::Machine& m) {
        m.registry().SetString(HKEY_LOCAL_MACHINE, kProcessorKey, u"VendorIdentifier", u"X");
      },
      [](sim::Machine& m) {
        const std::string vendor = Shown(inventory::ReadProcessorVendor());
        const bool kept = !m.HitCall() || m.HitCall() == sim::Call::RegCloseKey;
        EXPECT_EQ(vendor == "X", kept) << vendor;
      });
}

}  // namespace
