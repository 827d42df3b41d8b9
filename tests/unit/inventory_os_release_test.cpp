// The OS release from the CurrentVersion key, every value read within its bounds, and the host
// name asked at the size the system reports.
#include <functional>

#include "inventory/os_release/os_release.h"
#include "inventory_facts.h"
#include "inventory_sweep.h"
#include "machine_fixture.h"
#include "platform/sim/workstation.h"

namespace {

using inventory_test::Facts;
using inventory_test::Shown;

constexpr const char16_t* kKey = u"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";

void WriteRelease(sim::Machine& m) { sim::WriteWorkstationRelease(m.registry()); }

Facts Read() {
  const inventory::OsRelease release = inventory::ReadOsRelease();
  return {{"product", Shown(release.productName)},    {"edition", Shown(release.edition)},
          {"display", Shown(release.displayVersion)}, {"build", Shown(release.build)},
          {"ubr", Shown(release.updateRevision)},     {"version", Shown(release.version)},
          {"type", Shown(release.installationType)}};
}

const Facts kWhole = {{"product", "Windows 10 Pro"},
                      {"edition", "Professional"},
                      {"display", "22H2"},
                      {"build", "19045"},
                      {"ubr", "3803"},
                      {"version", "10.0.19045.3803"},
                      {"type", "Client"}};

class OsReleaseTest : public MachineTest {};

TEST_F(OsReleaseTest, EachValueIsReadOrMissingWithItsReason) {
  const std::string notDword = "missing: the value is not a four-byte REG_DWORD";
  const std::string absent = "missing: not on this system";
  auto set = [](const char16_t* name, DWORD type, sim::Bytes bytes) {
    return [=](sim::Registry& r) { r.SetValue(HKEY_LOCAL_MACHINE, kKey, name, type, bytes); };
  };
  auto remove = [](const char16_t* name) {
    return [=](sim::Registry& r) { r.RemoveValue(HKEY_LOCAL_MACHINE, kKey, name); };
  };
  struct Case {
    const char* name;
    std::function<void(sim::Registry&)> change;
    Facts changed;  // the facts that differ from the whole release
  } cases[] = {
      {"the whole release", [](sim::Registry&) {}, {}},
      {"no display version: the release id", remove(u"DisplayVersion"), {{"display", "2009"}}},
      {"neither display version nor release id",
       [](sim::Registry& r) {
         r.RemoveValue(HKEY_LOCAL_MACHINE, kKey, u"DisplayVersion");
         r.RemoveValue(HKEY_LOCAL_MACHINE, kKey, u"ReleaseId");
       },
       {{"display", absent}}},
      {"no update revision: no whole version", remove(u"UBR"), {{"ubr", absent}, {"version", absent}}},
      {"an update revision as text",
       set(u"UBR", REG_SZ, sim::Utf16Bytes(u"3803")),
       {{"ubr", notDword}, {"version", notDword}}},
      {"an update revision of eight bytes",
       set(u"UBR", REG_DWORD, {0xDB, 0x0E, 0, 0, 0, 0, 0, 0}),
       {{"ubr", notDword}, {"version", notDword}}},
      {"an update revision of two bytes",
       set(u"UBR", REG_DWORD, {0xDB, 0x0E}),
       {{"ubr", notDword}, {"version", notDword}}},
      {"a build that is not a number",
       set(u"CurrentBuildNumber", REG_SZ, sim::Utf16Bytes(u"19045a")),
       {{"build", "missing: the build number is not a number"},
        {"version", "missing: the build number is not a number"}}},
      {"a build past 32 bits",
       set(u"CurrentBuildNumber", REG_SZ, sim::Utf16Bytes(u"4294967296")),
       {{"build", "missing: the build number is not a number"},
        {"version", "missing: the build number is not a number"}}},
      {"an unterminated build", set(u"CurrentBuildNumber", REG_SZ, sim::Utf16Bytes(u"19045", false)), {}},
      {"a name of an odd byte count: the whole units",
       set(u"ProductName", REG_SZ, {'W', 0, 'i', 0, 'n', 0, 'X'}),
       {{"product", "Win"}}},
      {"a display version of the wrong type: no release id in its place",
       set(u"DisplayVersion", REG_DWORD, sim::DwordBytes(22)),
       {{"display", "missing: the value is not text"}}},
      {"a name as binary",
       set(u"ProductName", REG_BINARY, sim::Utf16Bytes(u"Windows 10 Pro")),
       {{"product", "missing: the value is not text"}}},
      {"an empty edition",
       set(u"EditionID", REG_SZ, sim::Utf16Bytes(u"")),
       {{"edition", "missing: the value is empty"}}},
      {"a long name, read whole",
       set(u"ProductName", REG_SZ, sim::Utf16Bytes(std::u16string(3000, u'x'))),
       {{"product", std::string(3000, 'x')}}},
      {"no major and minor numbers: the true version",
       [](sim::Registry& r) {
         r.RemoveValue(HKEY_LOCAL_MACHINE, kKey, u"CurrentMajorVersionNumber");
         r.RemoveValue(HKEY_LOCAL_MACHINE, kKey, u"CurrentMinorVersionNumber");
       },
       {{"version", "6.3.19045.3803"}}},
      {"no key",
       [](sim::Registry& r) { r.RemoveKey(HKEY_LOCAL_MACHINE, kKey); },
       {{"product", absent},
        {"edition", absent},
        {"display", absent},
        {"build", absent},
        {"ubr", absent},
        {"version", absent},
        {"type", absent}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.system().trueVersion = sim::OsVersion{6, 3, 9600, VER_PLATFORM_WIN32_NT, u""};
    WriteRelease(m);
    c.change(m.registry());
    EXPECT_EQ(Read(), inventory_test::With(kWhole, c.changed));
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(OsReleaseTest, TheTrueVersionThatCannotBeAskedIsItsCallsFailure) {
  WriteRelease(machine);
  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, kKey, u"CurrentMajorVersionNumber");
  machine.Fail(sim::Call::RtlGetVersion, 0);
  EXPECT_EQ(Shown(inventory::ReadOsRelease().version), "missing: RtlGetVersion failed (0xC0000001)");
}

TEST_F(OsReleaseTest, EveryCallFailingInTurn) {
  // A failed read of the display version reads as its absence, which the release id then stands in
  // for: each machine has one of the two, so that no fallback reads as a changed value.
  struct Variant {
    const char* name;
    const char16_t* removed[2];
  } variants[] = {
      {"major and minor in the key", {u"ReleaseId", nullptr}},
      {"major and minor from the true version", {u"ReleaseId", u"CurrentMinorVersionNumber"}},
      {"the release id alone", {u"DisplayVersion", nullptr}},
  };
  for (const Variant& variant : variants) {
    SCOPED_TRACE(variant.name);
    auto prepare = [&](sim::Machine& m) {
      WriteRelease(m);
      for (const char16_t* name : variant.removed)
        if (name != nullptr) m.registry().RemoveValue(HKEY_LOCAL_MACHINE, kKey, name);
    };
    Facts whole;
    {
      sim::Machine m;
      prepare(m);
      whole = Read();
    }
    SweepEveryCall(prepare, [&](sim::Machine&) { inventory_test::ExpectKeptOrMissing(whole, Read()); });
  }
}

TEST_F(OsReleaseTest, HostNameAtTheSizeTheSystemReports) {
  struct Case {
    const char* name;
    std::u16string hostName;
    bool present;
    std::string expected;
  } cases[] = {
      {"a short name", u"ws-0042", true, "ws-0042"},
      {"a long name", std::u16string(300, u'h'), true, std::string(300, 'h')},
      {"none", u"", false, "missing: GetComputerNameExW failed (error 87)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    if (c.present)
      m.system().computerNames[ComputerNameDnsHostname] = c.hostName;
    else
      m.system().computerNames.erase(ComputerNameDnsHostname);
    EXPECT_EQ(Shown(inventory::ReadHostName()), c.expected);
  }
  SweepEveryCall([](sim::Machine&) {},
                 [](sim::Machine& m) {
                   const std::string name = Shown(inventory::ReadHostName());
                   EXPECT_EQ(inventory_test::IsMissing(name), m.HitCall().has_value()) << name;
                 });
}

}  // namespace
