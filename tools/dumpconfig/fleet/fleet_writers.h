// The writers for many machines, each walking the declared table over one model per machine (and
// its requirement verdicts, when rules were judged): CSV and the Prometheus text format.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "tools/dumpconfig/facts/model.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

// "processor.count GreaterEquals 8": a rule as its column, its metric and the summary name it.
std::string RuleLabel(const Rule& rule);

// CSV (RFC 4180, UTF-8): host and report time, the fixed settings (fleet/columns.h), then one
// column per rule with its outcome. The header names the columns; a row is one machine.
constexpr std::size_t kFirstSettingField = 2;  // after the host and the report time
std::vector<CsvField> CsvHeader(const RulesFile* rules);
void WriteCsvHeader(const RulesFile* rules, std::ostream& out);
std::vector<CsvField> CsvFields(const Model& model, const Judgement* judgement);
void WriteCsvRow(const Model& model, const Judgement* judgement, std::ostream& out);

// The same rows as a workbook (fleet/xlsx.h), the header first: the settings that are numbers as
// numbers, booleans as booleans, and every other cell (versions, dates, texts) as text, so that a
// spreadsheet keeps "4.10" and a host name as they are.
void WriteXlsxRows(const RulesFile* rules, const std::vector<const std::vector<CsvField>*>& rows,
                   std::ostream& out);

// The Prometheus text format of one machine: a gauge per numeric fact in base units, the texts
// as labels of dumpconfig_info, and dumpconfig_requirement_passed per rule.
void WritePrometheus(const Model& model, const Judgement* judgement, std::ostream& out);

}  // namespace dumpconfig
