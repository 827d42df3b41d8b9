#include <nlohmann/json.hpp>

#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

namespace {

using Json = nlohmann::ordered_json;

// A date is a number of seconds since 1970 under its key, and the same in ISO 8601 beside it;
// a fact the machine cannot report is null.
struct JsonValue {
  Json operator()(const Absent&) const { return nullptr; }
  Json operator()(bool value) const { return value; }
  Json operator()(std::int64_t value) const { return value; }
  Json operator()(double value) const { return value; }
  Json operator()(const std::string& value) const { return value; }
  Json operator()(DateTime value) const { return value.seconds; }
  Json operator()(const Version& value) const { return value.text; }
};

void Put(Json& object, const std::string& key, DataType type, const Value& value) {
  object[key] = std::visit(JsonValue{}, value);
  if (type == DataType::DateTime)
    object[key + "_iso"] = IsAbsent(value) ? Json(nullptr) : Json(IsoText(std::get<DateTime>(value)));
}

Json Rows(const TableValues& table) {
  Json rows = Json::array();
  for (const RowValues& row : table.rows) {
    Json object = Json::object();
    for (std::size_t at = 0; at < row.cells.size(); ++at)
      Put(object, table.table->columns[at].key, table.table->columns[at].type, row.cells[at].value);
    rows.push_back(std::move(object));
  }
  return rows;
}

Json SectionJson(const SectionValues& values) {
  const Section& section = *values.section;
  // A section that is one table ("file") is that table's rows.
  if (section.facts.empty() && section.tables.size() == 1 && *section.tables[0].key == 0)
    return Rows(values.tables[0]);
  Json object = Json::object();
  for (std::size_t at = 0; at < values.facts.size(); ++at)
    Put(object, section.facts[at].key, section.facts[at].type, values.facts[at].value);
  for (const TableValues& table : values.tables)
    if (table.present) object[table.table->key] = Rows(table);
  return object;
}

Json Requirements(const Judgement& judgement) {
  Json rules = Json::array();
  for (const Verdict& verdict : judgement.verdicts) {
    const Rule& rule = *verdict.rule;
    Json entry = {{"setting", rule.settingName},
                  {"operator", OperatorName(rule.op)},
                  {"data_type", DataTypeName(rule.type)}};
    Put(entry, "operand", rule.type, rule.operand);
    Put(entry, "found", rule.type, verdict.found.value);
    entry["verdict"] = verdict.outcome == Outcome::Pass   ? "pass"
                       : verdict.outcome == Outcome::Fail ? "fail"
                                                          : "not reported";
    entry["passed"] = verdict.outcome == Outcome::Pass;
    entry["reason"] = IsAbsent(verdict.found.value) ? Json(verdict.found.remark) : Json(nullptr);
    entry["more_info_url"] = rule.moreInfoUrl;
    entry["title"] = verdict.title.empty() ? Json(nullptr) : Json(verdict.title);
    entry["description"] = verdict.description.empty() ? Json(nullptr) : Json(verdict.description);
    rules.push_back(std::move(entry));
  }
  return Json{{"file", judgement.path},
              {"language", judgement.language},
              {"passed", judgement.passed},
              {"rules", std::move(rules)}};
}

}  // namespace

nlohmann::ordered_json ReportDocument(const Model& model, const Judgement* judgement) {
  const Header& header = model.header;
  Json document = {{"report",
                    {{"schema", header.schema},
                     {"tool_version", header.toolVersion},
                     {"generated", IsoText(header.generated)},
                     {"generated_seconds", header.generated.seconds},
                     {"host", header.host},
                     {"skipped", header.skipped}}}};
  for (const SectionValues& section : model.sections)
    if (section.presence == Presence::Reported) document[section.section->key] = SectionJson(section);
  if (judgement != nullptr) document["requirements"] = Requirements(*judgement);
  return document;
}

void WriteJson(const Model& model, const Judgement* judgement, std::ostream& out) {
  out << ReportDocument(model, judgement).dump(2) << "\n";
}

}  // namespace dumpconfig
