// The one declared table of the report's facts. Every fact is a named setting: its section's key,
// for a table the table's key and the row's natural key, then the fact's key, joined with dots
// ("memory.physical_mib", "runtime_dlls.dlls.mfc42u.dll.status", "file.simvid.dll.version").
// Each fact is declared once, here, with its data type, label, unit and meaning; the gathering
// fills the model (model.h) and every writer walks this table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

// How the text report shows a figure; sizes are all shown in MiB.
enum class Unit { None, MiB, Bytes, MHz, Pixels, Hz, Bits };

struct Fact {
  const char* key;
  DataType type;
  const char* label;  // the text report's label or column heading
  Unit unit;
  const char* meaning;
};

struct Table {
  const char* key;  // "" when the section itself is the table ("file.<name>.version")
  // The column that names a row in a setting (a DLL by its file name), or null when rows are
  // named by their index. That column is the row's name, not a setting of its own.
  const char* rowKey;
  // Whether a name is one this table can have a row of; null: any name that is not empty.
  bool (*validRow)(std::string_view name);
  std::vector<Fact> columns;
};

struct Section {
  const char* key;
  const char* title;
  std::vector<Fact> facts;
  std::vector<Table> tables;
};

// In the order of the report.
extern const std::vector<Section> kSections;

const Section* FindSection(std::string_view key);

// A setting name taken apart: which fact of which section (and row of which table) it names.
struct SettingRef {
  const Section* section = nullptr;
  const Table* table = nullptr;  // null for a fact of the section itself
  const Fact* fact = nullptr;
  std::string row;  // the row's natural key
};
// Resolves a name by the declared table alone, without asking the machine anything: a row
// name is valid when its table could have such a row.
std::optional<SettingRef> ResolveSettingName(std::string_view name);
// The same, a table's row taken whatever it is: the setting a name has the form of, so that a
// refused row can be told why.
std::optional<SettingRef> SettingOfAnyRow(std::string_view name);
// The setting's name, and the form a table's settings take ("runtime_dlls.dlls.<name>.status").
std::string SettingName(const Section& section, const Table* table, const Fact& fact, std::string_view row);
std::string SettingPattern(const Section& section, const Table* table, const Fact& fact);
// Whether a column of a table is a setting: all are but the one that names the rows.
bool IsRowSetting(const Table& table, const Fact& column);
// The known names nearest to `name`, nearest first.
std::vector<std::string> ClosestSettingNames(std::string_view name, std::size_t count);

}  // namespace dumpconfig
