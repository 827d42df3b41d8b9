#include "tools/dumpconfig/fleet/columns.h"

#include "tools/dumpconfig/facts/shown.h"

namespace dumpconfig {

const std::vector<Column>& FixedColumns() {
  // The declared order names facts of sections only; a name that is none is a fault of the
  // declaration, which the unit tests catch.
  static const std::vector<Column> columns = [] {
    std::vector<Column> all;
    for (const std::string_view name : kCsvColumns) {
      const std::optional<SettingRef> setting = ResolveSettingName(name);
      if (!setting || setting->table != nullptr) continue;
      const Section& section = *setting->section;
      all.push_back({std::string(name), &section, setting->fact,
                     static_cast<std::size_t>(&section - kSections.data()),
                     static_cast<std::size_t>(setting->fact - section.facts.data())});
    }
    return all;
  }();
  return columns;
}

const Reading& ReadingOf(const Model& model, const Column& column) {
  static const Reading kAbsent{Absent{}, ""};
  const SectionValues& section = model.sections[column.sectionIndex];
  return section.presence == Presence::Reported ? section.facts[column.factIndex] : kAbsent;
}

std::string CellText(const Reading& reading) {
  return IsAbsent(reading.value) ? std::string() : Plain(reading.value);
}

}  // namespace dumpconfig
