#include "tools/dumpconfig/fleet/columns.h"

#include "tools/dumpconfig/facts/shown.h"

namespace dumpconfig {

const std::vector<Column>& FixedColumns() {
  static const std::vector<Column> columns = [] {
    std::vector<Column> all;
    for (std::size_t s = 0; s < kSections.size(); ++s)
      for (std::size_t f = 0; f < kSections[s].facts.size(); ++f)
        all.push_back({SettingName(kSections[s], nullptr, kSections[s].facts[f], ""), &kSections[s],
                       &kSections[s].facts[f], s, f});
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
