#include "tools/dumpconfig/fleet/stored_report.h"

#include <limits>

namespace dumpconfig {

namespace {

// Why a fact the stored report leaves out is absent; null is a fact the machine could not report.
const char* const kNotHeld = "the stored report does not hold it";

// The value of one fact as the JSON writer stored it: null for a fact the machine could not
// report, a date as its seconds since 1970, a version as its text.
std::string Read(const Document& stored, DataType type, Value& value) {
  value = Absent{};
  if (stored.is_null()) return {};
  switch (type) {
    case DataType::Boolean:
      if (!stored.is_boolean()) return "is not true or false";
      value = stored.get<bool>();
      return {};
    case DataType::Int64:
    case DataType::DateTime:
      if (!stored.is_number_integer() ||
          (stored.is_number_unsigned() &&
           stored.get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()))
        return "is not a whole number";
      if (type == DataType::Int64)
        value = stored.get<std::int64_t>();
      else
        value = DateTime{stored.get<std::int64_t>()};
      return {};
    case DataType::Double:
      if (!stored.is_number()) return "is not a number";
      value = stored.get<double>();
      return {};
    case DataType::String:
      if (!stored.is_string()) return "is not a text";
      value = stored.get<std::string>();
      return {};
    case DataType::Version:
      if (!stored.is_string()) return "is not a version";
      if (auto version = ParseVersion(stored.get_ref<const std::string&>())) {
        value = std::move(*version);
        return {};
      }
      return "is not a version";
  }
  return "has an unknown type";
}

const Document* Member(const Document& object, const char* key) {
  auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

std::string ReadRows(const Document& rows, const std::string& name, TableValues& table) {
  if (!rows.is_array()) return name + " is not a list";
  const Table& declared = *table.table;
  table.present = true;
  for (std::size_t index = 0; index < rows.size(); ++index) {
    const Document& row = rows[index];
    const std::string where = name + "[" + std::to_string(index) + "]";
    if (!row.is_object()) return where + " is not an object";
    std::string key = std::to_string(index);
    if (declared.rowKey != nullptr) {
      const Document* named = Member(row, declared.rowKey);
      if (named == nullptr || !named->is_string()) return where + "." + declared.rowKey + " is not a text";
      key = named->get<std::string>();
    }
    RowValues& values = table.AddRow(std::move(key));
    for (std::size_t at = 0; at < declared.columns.size(); ++at) {
      const Fact& column = declared.columns[at];
      const Document* stored = Member(row, column.key);
      if (stored == nullptr) {
        values.cells[at].remark = kNotHeld;
        continue;
      }
      if (std::string misfit = Read(*stored, column.type, values.cells[at].value); !misfit.empty())
        return where + "." + column.key + " " + misfit;
    }
  }
  return {};
}

std::string ReadSection(const Document& stored, SectionValues& values) {
  const Section& section = *values.section;
  values.presence = Presence::Reported;
  // A section that is one table ("file") is stored as that table's rows.
  if (section.facts.empty() && section.tables.size() == 1 && *section.tables[0].key == 0)
    return ReadRows(stored, section.key, values.tables[0]);
  if (!stored.is_object()) return std::string(section.key) + " is not an object";
  for (std::size_t at = 0; at < section.facts.size(); ++at) {
    const Fact& fact = section.facts[at];
    const Document* member = Member(stored, fact.key);
    if (member == nullptr) {
      values.facts[at].remark = kNotHeld;
      continue;
    }
    if (std::string misfit = Read(*member, fact.type, values.facts[at].value); !misfit.empty())
      return std::string(section.key) + "." + fact.key + " " + misfit;
  }
  for (TableValues& table : values.tables)
    if (const Document* rows = Member(stored, table.table->key))
      if (std::string misfit = ReadRows(*rows, std::string(section.key) + "." + table.table->key, table);
          !misfit.empty())
        return misfit;
  return {};
}

}  // namespace

std::string ReadStoredReport(const Document& document, Model& model) {
  for (SectionValues& section : model.sections) {
    if (const Document* stored = Member(document, section.section->key)) {
      if (std::string misfit = ReadSection(*stored, section); !misfit.empty()) return misfit;
    } else {
      for (const std::string& name : model.header.skipped)
        if (name == section.section->key) section.presence = Presence::Skipped;
    }
  }
  return {};
}

}  // namespace dumpconfig
