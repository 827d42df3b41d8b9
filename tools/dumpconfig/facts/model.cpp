#include "tools/dumpconfig/facts/model.h"

#include <stdexcept>

namespace dumpconfig {

namespace {

// The declared entry named `key`; a key no declaration has is a fault of the program.
template <typename Declared>
std::size_t IndexOf(const std::vector<Declared>& declared, std::string_view key) {
  for (std::size_t at = 0; at < declared.size(); ++at)
    if (key == declared[at].key) return at;
  throw std::logic_error("undeclared fact or table: " + std::string(key));
}

// A reading made by default is absent, without a remark.
std::vector<Reading> AbsentReadings(std::size_t count) { return std::vector<Reading>(count); }

}  // namespace

Reading& RowValues::Cell(std::string_view key) { return cells[IndexOf(table->columns, key)]; }
const Reading& RowValues::Cell(std::string_view key) const { return cells[IndexOf(table->columns, key)]; }

RowValues& TableValues::AddRow(std::string key) {
  present = true;
  rows.push_back(RowValues{table, std::move(key), AbsentReadings(table->columns.size())});
  return rows.back();
}

Reading& SectionValues::Fact(std::string_view key) { return facts[IndexOf(section->facts, key)]; }
const Reading& SectionValues::Fact(std::string_view key) const { return facts[IndexOf(section->facts, key)]; }
TableValues& SectionValues::Table(std::string_view key) { return tables[IndexOf(section->tables, key)]; }
const TableValues& SectionValues::Table(std::string_view key) const {
  return tables[IndexOf(section->tables, key)];
}

Model::Model() {
  sections.reserve(kSections.size());
  for (const dumpconfig::Section& declared : kSections) {
    SectionValues values{&declared, Presence::NotAsked, AbsentReadings(declared.facts.size()), {}, ""};
    values.tables.reserve(declared.tables.size());
    for (const dumpconfig::Table& table : declared.tables)
      values.tables.push_back(TableValues{&table, false, {}, ""});
    sections.push_back(std::move(values));
  }
}

SectionValues& Model::Section(std::string_view key) { return sections[IndexOf(kSections, key)]; }
const SectionValues& Model::Section(std::string_view key) const { return sections[IndexOf(kSections, key)]; }

std::vector<Setting> Settings(const Model& model) {
  std::vector<Setting> settings;
  for (const SectionValues& section : model.sections) {
    if (section.presence != Presence::Reported) continue;
    for (std::size_t at = 0; at < section.facts.size(); ++at) {
      const dumpconfig::Fact& fact = section.section->facts[at];
      settings.push_back({SettingName(*section.section, nullptr, fact, ""), &fact, &section.facts[at]});
    }
    for (const TableValues& table : section.tables)
      for (const RowValues& row : table.rows)
        for (std::size_t at = 0; at < row.cells.size(); ++at) {
          const dumpconfig::Fact& column = table.table->columns[at];
          if (!IsRowSetting(*table.table, column)) continue;
          settings.push_back(
              {SettingName(*section.section, table.table, column, row.key), &column, &row.cells[at]});
        }
  }
  return settings;
}

}  // namespace dumpconfig
