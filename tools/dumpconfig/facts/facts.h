// The one declared table of the report's facts. Every fact is a named setting: its section's key,
// for a table the table's key and the row's natural key, then the fact's key, joined with dots
// ("memory.physical_mib", "runtime_dlls.dlls.mfc42u.dll.status", "file.simvid.dll.version").
// Each fact is declared once, here, with its data type, label, unit and meaning; each section
// names the function that gathers it (gatherers.h) and what that function needs. Gather walks
// this table to fill the model (model.h), and every writer walks it too.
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
  // A column whose text labels each of the row's gauges beside the row's key, or null.
  const char* labelColumn = nullptr;
};

class GatherContext;   // what a gathering has at hand (gather/gather.h)
struct SectionValues;  // what it fills in (model.h)
using Gatherer = void (*)(GatherContext& context, SectionValues& section);

// What a section's gathering asks for beyond its own values; the context hands out only these,
// and Gather asks the machine for the system directory only when a gathered section needs it.
enum Needs : unsigned {
  kNeedsNothing = 0,
  kNeedsModule = 1u << 0,           // the module's members
  kNeedsSystemDirectory = 1u << 1,  // the system directory's path, for file times
  kNeedsPlan = 1u << 2,             // what the command line asks for (--env, --probe, the rules' files)
};

struct Section {
  const char* key;
  const char* title;
  Gatherer gather;
  unsigned needs;  // Needs
  std::vector<Fact> facts;
  std::vector<Table> tables;
};

// In the order of the report; the gathering takes them in this order too, so that a section can
// take what an earlier one found (the file section, what the DLL check and the probes found).
extern const std::vector<Section> kSections;

// The CSV's columns, the facts of the sections (not the rows of tables) by their setting name, in
// an order that only ever grows at its end (csv_columns.inc), whatever a fact's place in the
// report: spreadsheets and appended files find a setting by its place.
extern const std::vector<std::string_view> kCsvColumns;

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
// The GPUs section: whether the setting is one whose reading costs a driver context (a Direct3D
// device, a Vulkan instance), gathered only when an option or a rule asks for it.
bool CostsADriverContext(const SettingRef& setting);
// The known names nearest to `name`, nearest first.
std::vector<std::string> ClosestSettingNames(std::string_view name, std::size_t count);

}  // namespace dumpconfig
