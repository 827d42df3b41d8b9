#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/xlsx.h"

namespace dumpconfig {

std::string RuleLabel(const Rule& rule) {
  return rule.settingName + " " + OperatorName(rule.op) + " " + rule.operandText;
}

std::vector<CsvField> CsvHeader(const RulesFile* rules) {
  std::vector<CsvField> fields = {{"host", true}, {"generated", true}};
  for (const Column& column : FixedColumns()) fields.push_back({column.name, true});
  if (rules != nullptr)
    for (const Rule& rule : rules->rules) fields.push_back({RuleLabel(rule), true});
  return fields;
}

void WriteCsvHeader(const RulesFile* rules, std::ostream& out) { WriteCsvRecord(out, CsvHeader(rules)); }

std::vector<CsvField> CsvFields(const Model& model, const Judgement* judgement) {
  std::vector<CsvField> fields;
  fields.reserve(2 + FixedColumns().size() + (judgement != nullptr ? judgement->verdicts.size() : 0));
  fields.push_back({model.header.host, true});
  fields.push_back({IsoText(model.header.generated), false});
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

namespace dumpconfig {

std::vector<XlsxCell> XlsxRow(const std::vector<CsvField>& fields, bool header) {
  std::vector<XlsxCell> cells;
  for (std::size_t at = 0; at < fields.size(); ++at) {
    XlsxCell::Kind kind = XlsxCell::Kind::Text;
    if (!header && at >= kFirstSettingField && at - kFirstSettingField < FixedColumns().size()) {
      const DataType type = FixedColumns()[at - kFirstSettingField].fact->type;
      if (type == DataType::Int64 || type == DataType::Double) kind = XlsxCell::Kind::Number;
      if (type == DataType::Boolean) kind = XlsxCell::Kind::Boolean;
    }
    cells.push_back({fields[at].text, kind});
  }
  return cells;
}

void WriteXlsxRows(const RulesFile* rules, const std::vector<const std::vector<CsvField>*>& rows,
                   std::ostream& out) {
  std::vector<std::vector<XlsxCell>> sheet = {XlsxRow(CsvHeader(rules), true)};
  for (const std::vector<CsvField>* row : rows) sheet.push_back(XlsxRow(*row, false));
  WriteXlsx(sheet, out);
}

}  // namespace dumpconfig
