// The facts of one report, typed, in the shape of the declared table (facts.h): gathered once from
// the module (gather.h), or read back from a stored report, and written by every writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/dumpconfig/facts/facts.h"
#include "tools/dumpconfig/facts/values.h"

namespace dumpconfig {

// The version of the JSON document's keys, raised on any incompatible change of them.
constexpr int kSchema = 1;
// The merge of many reports says what it is (report.kind, which one machine's report has none
// of), with a version of its own keys; it holds the machines' reports of kSchema.
constexpr const char* kFleetKind = "fleet";
constexpr int kFleetSchema = 1;

struct RowValues {
  const Table* table;
  std::string key;  // the natural key (or index) that names the row in settings
  std::vector<Reading> cells;

  Reading& Cell(std::string_view key);
  const Reading& Cell(std::string_view key) const;
};

struct TableValues {
  const Table* table;
  bool present = false;  // false: not part of this report (e.g. the variables without --env)
  std::vector<RowValues> rows;
  std::string remark;  // why the table is empty, for the text report

  RowValues& AddRow(std::string key);
};

enum class Presence { Reported, Skipped, NotAsked };

struct SectionValues {
  const Section* section;
  Presence presence = Presence::NotAsked;
  std::vector<Reading> facts;
  std::vector<TableValues> tables;
  std::string remark;  // said before the section's figures in the text report

  Reading& Fact(std::string_view key);
  const Reading& Fact(std::string_view key) const;
  TableValues& Table(std::string_view key);
  const TableValues& Table(std::string_view key) const;
};

// When, by what and of which host the report was made.
struct Header {
  int schema = kSchema;
  std::string toolVersion;
  DateTime generated;
  std::string host;
  std::vector<std::string> skipped;  // sections left out with --skip
};

struct Model {
  Model();  // every section not asked, every fact absent

  Header header;
  std::vector<SectionValues> sections;  // one per declared section, in its order

  SectionValues& Section(std::string_view key);
  const SectionValues& Section(std::string_view key) const;
};

// One setting of a report: its name, its declaration and what was read.
struct Setting {
  std::string name;
  const dumpconfig::Fact* fact;
  const Reading* reading;
};
// Every setting of the reported sections, in the order of the report, absent ones included.
std::vector<Setting> Settings(const Model& model);

}  // namespace dumpconfig
