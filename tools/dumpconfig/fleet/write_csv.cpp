#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"

namespace dumpconfig {

std::string RuleLabel(const Rule& rule) {
  return rule.settingName + " " + OperatorName(rule.op) + " " + rule.operandText;
}

void WriteCsvHeader(const RulesFile* rules, std::ostream& out) {
  std::vector<CsvField> fields = {{"host", true}, {"generated", true}};
  for (const Column& column : FixedColumns()) fields.push_back({column.name, true});
  if (rules != nullptr)
    for (const Rule& rule : rules->rules) fields.push_back({RuleLabel(rule), true});
  WriteCsvRecord(out, fields);
}

std::vector<CsvField> CsvFields(const Model& model, const Judgement* judgement) {
  std::vector<CsvField> fields = {{model.header.host, true}, {IsoText(model.header.generated), false}};
  for (const Column& column : FixedColumns()) {
    const Reading& reading = ReadingOf(model, column);
    const DataType type = column.fact->type;
    fields.push_back({CellText(reading), type == DataType::String});
  }
  if (judgement != nullptr)
    for (const Verdict& verdict : judgement->verdicts)
      fields.push_back({OutcomeName(verdict.outcome), false});
  return fields;
}

void WriteCsvRow(const Model& model, const Judgement* judgement, std::ostream& out) {
  WriteCsvRecord(out, CsvFields(model, judgement));
}

}  // namespace dumpconfig
