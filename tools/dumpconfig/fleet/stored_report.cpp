#include "tools/dumpconfig/fleet/stored_report.h"

#include <limits>

namespace dumpconfig {

namespace {

// Why a fact the stored report leaves out is absent; null is a fact the machine could not report.
const char* const kNotHeld = "the stored report does not hold it";

// The value of one fact as the JSON writer stored it: null for a fact the machine could not
// report, a date as its seconds since 1970, a version as its text.
std::string Read(const JsonValue& stored, DataType type, Value& value) {
  value = Absent{};
  if (stored.IsNull()) return {};
  switch (type) {
    case DataType::Boolean:
      if (!stored.IsBoolean()) return "is not true or false";
      value = stored.Boolean();
      return {};
    case DataType::Int64:
    case DataType::DateTime:
      if (!stored.IsWholeNumber() ||
          stored.Unsigned() > std::uint64_t{std::numeric_limits<std::int64_t>::max()})
        return "is not a whole number";
      if (type == DataType::Int64)
        value = stored.Integer();
      else
        value = DateTime{stored.Integer()};
      return {};
    case DataType::Double:
      if (!stored.IsNumber()) return "is not a number";
      value = stored.Number();
      return {};
    case DataType::String:
      if (!stored.IsString()) return "is not a text";
      value = std::string(stored.Text());
      return {};
    case DataType::Version:
      if (!stored.IsString()) return "is not a version";
      if (auto version = ParseVersion(stored.Text())) {
        value = std::move(*version);
        return {};
      }
      return "is not a version";
  }
  return "has an unknown type";
}

bool IsKey(std::string_view name, const char* key) {
  for (const char c : name)
    if (*key == '\0' || *key++ != c) return false;
  return *key == '\0';
}

// The members found of each object, kept from one object to the next: a report has dozens.
using Found = std::vector<std::optional<JsonValue>>;

// The member of `object` each of the `keys` names (`keyAt(0)`, ...), the last of a name given
// twice. A report holds its members in the order declared, so each member is compared first
// with the key after the one the member before it was: n members take about n comparisons.
template <typename KeyAt>
void Match(const JsonValue& object, std::size_t keys, KeyAt keyAt, Found& found) {
  found.assign(keys, std::nullopt);
  std::size_t next = 0;
  object.ForEachMember([&](std::string_view name, JsonValue value) {
    for (std::size_t tried = 0; tried < keys; ++tried, ++next) {
      if (next == keys) next = 0;
      if (IsKey(name, keyAt(next))) {
        found[next++] = value;
        return;
      }
    }
  });
}

std::string ReadRows(const JsonValue& rows, const std::string& name, TableValues& table, Found& found) {
  if (!rows.IsArray()) return name + " is not a list";
  const Table& declared = *table.table;
  table.present = true;
  // Each row's columns, then its name where the rows are named by a member of their own.
  const std::size_t columns = declared.columns.size();
  std::size_t nameAt = columns;
  for (std::size_t at = 0; at < columns && declared.rowKey != nullptr; ++at)
    if (std::string_view(declared.columns[at].key) == declared.rowKey) nameAt = at;
  const std::size_t keys = columns + (declared.rowKey != nullptr && nameAt == columns);
  auto keyAt = [&](std::size_t at) { return at < columns ? declared.columns[at].key : declared.rowKey; };
  table.rows.reserve(table.rows.size() + rows.Size());
  std::size_t index = 0;
  for (const JsonValue row : rows) {
    // Named only when a row does not fit: most reports are read whole.
    auto where = [&, at = index] { return name + "[" + std::to_string(at) + "]"; };
    if (!row.IsObject()) return where() + " is not an object";
    Match(row, keys, keyAt, found);
    std::string key = std::to_string(index++);
    if (declared.rowKey != nullptr) {
      const std::optional<JsonValue>& named = found[nameAt];
      if (!named || !named->IsString()) return where() + "." + declared.rowKey + " is not a text";
      key = named->Text();
    }
    RowValues& values = table.AddRow(std::move(key));
    for (std::size_t at = 0; at < columns; ++at) {
      const Fact& column = declared.columns[at];
      const std::optional<JsonValue>& stored = found[at];
      if (!stored) {
        values.cells[at].remark = kNotHeld;
        continue;
      }
      if (std::string misfit = Read(*stored, column.type, values.cells[at].value); !misfit.empty())
        return where() + "." + column.key + " " + misfit;
    }
  }
  return {};
}

std::string ReadSection(const JsonValue& stored, SectionValues& values, Found& found, Found& cells) {
  const Section& section = *values.section;
  values.presence = Presence::Reported;
  // A section that is one table ("file") is stored as that table's rows.
  if (section.facts.empty() && section.tables.size() == 1 && *section.tables[0].key == 0)
    return ReadRows(stored, section.key, values.tables[0], cells);
  if (!stored.IsObject()) return std::string(section.key) + " is not an object";
  // The section's facts, then its tables.
  const std::size_t facts = section.facts.size();
  Match(
      stored, facts + values.tables.size(),
      [&](std::size_t at) {
        return at < facts ? section.facts[at].key : values.tables[at - facts].table->key;
      },
      found);
  for (std::size_t at = 0; at < facts; ++at) {
    const Fact& fact = section.facts[at];
    const std::optional<JsonValue>& member = found[at];
    if (!member) {
      values.facts[at].remark = kNotHeld;
      continue;
    }
    if (std::string misfit = Read(*member, fact.type, values.facts[at].value); !misfit.empty())
      return std::string(section.key) + "." + fact.key + " " + misfit;
  }
  for (std::size_t at = 0; at < values.tables.size(); ++at) {
    TableValues& table = values.tables[at];
    if (const std::optional<JsonValue>& rows = found[facts + at])
      if (std::string misfit =
              ReadRows(*rows, std::string(section.key) + "." + table.table->key, table, cells);
          !misfit.empty())
        return misfit;
  }
  return {};
}

}  // namespace

std::string ReadStoredReport(const JsonTree& document, Model& model) {
  Found found, facts, cells;
  Match(
      document.Root(), model.sections.size(), [&](std::size_t at) { return model.sections[at].section->key; },
      found);
  for (std::size_t at = 0; at < model.sections.size(); ++at) {
    SectionValues& section = model.sections[at];
    if (const std::optional<JsonValue>& stored = found[at]) {
      if (std::string misfit = ReadSection(*stored, section, facts, cells); !misfit.empty()) return misfit;
    } else {
      for (const std::string& name : model.header.skipped)
        if (name == section.section->key) section.presence = Presence::Skipped;
    }
  }
  return {};
}

}  // namespace dumpconfig
