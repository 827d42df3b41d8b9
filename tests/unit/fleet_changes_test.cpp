// What changed between two reports of a machine: models compared value by value in their types,
// sizes within a tolerance, rows matched by their names, and rules whose verdict changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/dumpconfig/fleet/changes.h"

namespace {

using dumpconfig::ChangeKind;
using dumpconfig::Model;
using dumpconfig::Value;

Model Reported() {
  Model model;
  for (auto& section : model.sections) section.presence = dumpconfig::Presence::Reported;
  return model;
}

void Set(Model& model, const char* section, const char* fact, Value value) {
  model.Section(section).Fact(fact).value = std::move(value);
}

void AddDll(Model& model, const std::string& name, const char* version) {
  auto& row = model.Section("runtime_dlls").Table("dlls").AddRow(name);
  row.Cell("name").value = name;
  row.Cell("found").value = *dumpconfig::ParseVersion(version);
}

// "setting kind before after" of each change, the values as the discovery line writes them.
std::vector<std::string> Listed(const std::vector<dumpconfig::Change>& changes) {
  std::vector<std::string> listed;
  for (const auto& change : changes)
    listed.push_back(change.setting + " " + dumpconfig::ChangeKindName(change.kind) + " " +
                     dumpconfig::PlainSide(change.before) + " " + dumpconfig::PlainSide(change.after));
  return listed;
}

std::vector<dumpconfig::Tolerance> Tolerances(std::vector<std::string> texts) {
  std::vector<dumpconfig::Tolerance> tolerances;
  for (const std::string& text : texts) EXPECT_EQ(dumpconfig::ParseTolerance(text, tolerances), "") << text;
  return tolerances;
}

TEST(FleetChanges, ValuesCompareInTheirTypesAndSizesWithinTheirTolerance) {
  constexpr std::int64_t kMiB = 1 << 20;
  const struct {
    const char* name;
    const char* section;
    const char* fact;
    Value before, after;
    std::vector<std::string> tolerances;
    bool changed;
  } cases[] = {
      {"a version with fewer parts is the same",
       "system",
       "os_version",
       *dumpconfig::ParseVersion("10.0"),
       *dumpconfig::ParseVersion("10.0.0.0"),
       {},
       false},
      {"a version rolled back",
       "display_driver",
       "version",
       *dumpconfig::ParseVersion("31.0.15.1"),
       *dumpconfig::ParseVersion("30.0.14.9"),
       {},
       true},
      {"a date in another zone is the same moment",
       "display_driver",
       "date",
       *dumpconfig::ParseIsoDate("2026-01-01T01:00:00+01:00"),
       *dumpconfig::ParseIsoDate("2026-01-01T00:00:00Z"),
       {},
       false},
      {"a size moved without tolerance", "memory", "paging_mib", 4096.0, 4000.0, {}, true},
      {"a size within every size's percentage", "memory", "paging_mib", 4096.0, 4000.0, {"5%"}, false},
      {"a size beyond it", "memory", "paging_mib", 4096.0, 3000.0, {"5%"}, true},
      {"the setting's own tolerance before every size's",
       "memory",
       "paging_mib",
       4096.0,
       4000.0,
       {"50%", "memory.paging_mib=64MiB"},
       true},
      {"another setting's tolerance is not this one's",
       "memory",
       "paging_mib",
       4096.0,
       4000.0,
       {"memory.virtual_mib=50%"},
       true},
      {"bytes within MiB",
       "memory",
       "found_bytes",
       std::int64_t{8192} * kMiB,
       std::int64_t{8192} * kMiB - 10 * kMiB,
       {"16MiB"},
       false},
      {"a count is no size", "processor", "count", std::int64_t{8}, std::int64_t{7}, {"50%"}, true},
      {"a value the machine no longer reports",
       "opengl",
       "found",
       *dumpconfig::ParseVersion("4.6"),
       dumpconfig::Absent{},
       {"50%"},
       true},
      {"texts exactly",
       "processor",
       "vendor",
       std::string("GenuineIntel"),
       std::string("genuineintel"),
       {},
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Model before = Reported(), after = Reported();
    Set(before, c.section, c.fact, c.before);
    Set(after, c.section, c.fact, c.after);
    const auto changes = dumpconfig::CompareModels(before, after, Tolerances(c.tolerances));
    ASSERT_EQ(changes.size(), c.changed ? 1u : 0u);
    if (c.changed) {
      EXPECT_EQ(changes[0].setting, std::string(c.section) + "." + c.fact);
      EXPECT_EQ(changes[0].kind, ChangeKind::Changed);
    }
  }
}

TEST(FleetChanges, RowsMatchByNameAndSectionsOnOneSideAreAddedOrRemoved) {
  Model before = Reported(), after = Reported();
  AddDll(before, "mfc42u.dll", "6.6.8064.0");
  AddDll(before, "old.dll", "1.0");
  AddDll(after, "new.dll", "2.0");
  AddDll(after, "mfc42u.dll", "6.6.8063.0");
  after.Section("opengl").presence = dumpconfig::Presence::Skipped;
  Set(before, "opengl", "found", *dumpconfig::ParseVersion("4.6"));
  EXPECT_EQ(
      Listed(dumpconfig::CompareModels(before, after, {})),
      (std::vector<std::string>{"opengl.found removed 4.6 ", "runtime_dlls.dlls.new.dll.found added  2.0",
                                "runtime_dlls.dlls.mfc42u.dll.found changed 6.6.8064.0 6.6.8063.0",
                                "runtime_dlls.dlls.old.dll.found removed 1.0 "}));
  EXPECT_TRUE(dumpconfig::CompareModels(before, before, {}).empty());
}

}  // namespace
