// A pending reboot from each of the three standard signals, the rename list read within its bytes.
#include <functional>

#include "inventory/reboot/reboot.h"
#include "inventory_facts.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"

namespace {

using inventory_test::Facts;
using inventory_test::Shown;

constexpr const char16_t* kServicing =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending";
constexpr const char16_t* kUpdate =
    u"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired";
constexpr const char16_t* kManager = u"SYSTEM\\CurrentControlSet\\Control\\Session Manager";

// A multi-string's bytes: each name with its NUL, then the closing NUL.
sim::Bytes MultiString(std::initializer_list<std::u16string> names, bool closed = true) {
  std::u16string units;
  for (const std::u16string& name : names) units += name + u'\0';
  if (closed) units += u'\0';
  return sim::Utf16Bytes(units, false);
}

Facts Read() {
  const inventory::PendingReboot reboot = inventory::ReadPendingReboot();
  return {{"servicing", Shown(reboot.componentServicing)},
          {"update", Shown(reboot.updateAgent)},
          {"renames", Shown(reboot.fileRenames)},
          {"count", Shown(reboot.renameCount)},
          {"pending", Shown(reboot.pending)}};
}

void SetRenames(sim::Machine& m, DWORD type, sim::Bytes bytes) {
  m.registry().SetValue(HKEY_LOCAL_MACHINE, kManager, u"PendingFileRenameOperations", type, std::move(bytes));
}

class PendingRebootTest : public MachineTest {};

TEST_F(PendingRebootTest, EachSignalAndWhatTheyAddUpTo) {
  const std::u16string file = u"\\??\\C:\\temp\\old.dll";
  const std::u16string target = u"\\??\\C:\\temp\\new.dll";
  struct Case {
    const char* name;
    std::function<void(sim::Machine&)> prepare;
    Facts expected;
  } cases[] = {
      {"nothing pending",
       [](sim::Machine& m) { m.registry().CreateKey(HKEY_LOCAL_MACHINE, kManager); },
       {{"servicing", "no"}, {"update", "no"}, {"renames", "no"}, {"count", "0"}, {"pending", "no"}}},
      {"component servicing",
       [](sim::Machine& m) { m.registry().CreateKey(HKEY_LOCAL_MACHINE, kServicing); },
       {{"servicing", "yes"}, {"update", "no"}, {"renames", "no"}, {"count", "0"}, {"pending", "yes"}}},
      {"the update agent",
       [](sim::Machine& m) { m.registry().CreateKey(HKEY_LOCAL_MACHINE, kUpdate); },
       {{"servicing", "no"}, {"update", "yes"}, {"renames", "no"}, {"count", "0"}, {"pending", "yes"}}},
      {"a rename and a deletion",
       [&](sim::Machine& m) {
         SetRenames(m, REG_MULTI_SZ, MultiString({file, target, file, u""}));
       },
       {{"servicing", "no"}, {"update", "no"}, {"renames", "yes"}, {"count", "2"}, {"pending", "yes"}}},
      {"an empty list",
       [](sim::Machine& m) { SetRenames(m, REG_MULTI_SZ, MultiString({})); },
       {{"servicing", "no"}, {"update", "no"}, {"renames", "no"}, {"count", "0"}, {"pending", "no"}}},
      {"no closing NULs",
       [&](sim::Machine& m) { SetRenames(m, REG_MULTI_SZ, sim::Utf16Bytes(file, false)); },
       {{"servicing", "no"}, {"update", "no"}, {"renames", "yes"}, {"count", "1"}, {"pending", "yes"}}},
      {"an odd byte count",
       [](sim::Machine& m) {
         SetRenames(m, REG_MULTI_SZ, {'a', 0, 0});
       },
       {{"servicing", "no"}, {"update", "no"}, {"renames", "yes"}, {"count", "1"}, {"pending", "yes"}}},
      {"the list as a plain text",
       [&](sim::Machine& m) { SetRenames(m, REG_SZ, sim::Utf16Bytes(file)); },
       {{"servicing", "no"},
        {"update", "no"},
        {"renames", "missing: the value is not a REG_MULTI_SZ"},
        {"count", "missing: the value is not a REG_MULTI_SZ"},
        {"pending", "missing: the value is not a REG_MULTI_SZ"}}},
      {"an unreadable list does not hide another signal",
       [&](sim::Machine& m) {
         SetRenames(m, REG_BINARY, {1});
         m.registry().CreateKey(HKEY_LOCAL_MACHINE, kUpdate);
       },
       {{"servicing", "no"},
        {"update", "yes"},
        {"renames", "missing: the value is not a REG_MULTI_SZ"},
        {"count", "missing: the value is not a REG_MULTI_SZ"},
        {"pending", "yes"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    c.prepare(m);
    EXPECT_EQ(Read(), c.expected);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(PendingRebootTest, EveryCallFailingInTurn) {
  // Nothing pending: a failed call must not read as "no reboot pending".
  auto prepare = [](sim::Machine& m) {
    m.registry().CreateKey(HKEY_LOCAL_MACHINE, kManager);
    m.registry().SetValue(HKEY_LOCAL_MACHINE, kManager, u"PendingFileRenameOperations", REG_MULTI_SZ,
                          sim::Utf16Bytes(u"", true));
  };
  SweepEveryCall(prepare, [](sim::Machine& m) {
    const Facts facts = Read();
    const bool released = m.HitCall() == sim::Call::RegCloseKey;
    // A key that cannot be opened is no evidence either way; a value that cannot be read is absent.
    if (m.HitCall() && !released && m.HitCall() != sim::Call::RegQueryValueExW)
      EXPECT_TRUE(inventory_test::IsMissing(facts.back().second)) << facts.back().second;
    else
      EXPECT_EQ(facts.back().second, "no");
  });
}

}  // namespace
