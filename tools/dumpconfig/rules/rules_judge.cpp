// Judging rules against the model of the facts, and the remediation texts in the user's language.
#include <map>

#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/rules/rules.h"

namespace dumpconfig {

const char* OutcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Pass:
      return "pass";
    case Outcome::Fail:
      return "FAIL";
    case Outcome::NotReported:
      return "not reported";
  }
  return "";
}

std::string FoundText(const Verdict& verdict) {
  if (IsAbsent(verdict.found.value)) return "not reported: " + verdict.found.remark;
  return Plain(verdict.found.value);
}

namespace {

template <typename Number>
int Order(Number a, Number b) {
  return a < b ? -1 : a > b ? 1 : 0;
}

// How the value found compares with the operand; both are of the rule's type, but for numbers,
// which compare as numbers whichever of Int64 and Double each is.
int Compare(const Value& found, const Value& operand) {
  if (const auto* a = std::get_if<std::int64_t>(&found))
    if (const auto* b = std::get_if<std::int64_t>(&operand)) return Order(*a, *b);
  auto number = [](const Value& v) {
    if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
    return std::get<double>(v);
  };
  if (std::holds_alternative<std::int64_t>(found) || std::holds_alternative<double>(found))
    return Order(number(found), number(operand));
  if (const auto* a = std::get_if<Version>(&found)) return CompareVersions(*a, std::get<Version>(operand));
  if (const auto* a = std::get_if<DateTime>(&found))
    return Order(a->seconds, std::get<DateTime>(operand).seconds);
  if (const auto* a = std::get_if<bool>(&found)) return *a == std::get<bool>(operand) ? 0 : 1;
  return std::get<std::string>(found) == std::get<std::string>(operand) ? 0 : 1;  // case-sensitive
}

bool Holds(Operator op, int order) {
  switch (op) {
    case Operator::IsEquals:
      return order == 0;
    case Operator::NotEquals:
      return order != 0;
    case Operator::GreaterThan:
      return order > 0;
    case Operator::GreaterEquals:
      return order >= 0;
    case Operator::LessThan:
      return order < 0;
    case Operator::LessEquals:
      return order <= 0;
  }
  return false;
}

// The language with its country, then the language alone, then en_US (which every rule has).
const Remediation& Choose(const Rule& rule, std::string language) {
  for (char& c : language)
    if (c == '-') c = '_';
  for (const Remediation& remediation : rule.remediations)
    if (remediation.language == language) return remediation;
  const std::string alone = language.substr(0, language.find('_'));
  for (const Remediation& remediation : rule.remediations)
    if (remediation.language.compare(0, alone.size() + 1, alone + "_") == 0) return remediation;
  for (const Remediation& remediation : rule.remediations)
    if (remediation.language == "en_US") return remediation;
  return rule.remediations.front();
}

std::string WithActualValue(std::string text, const std::string& value) {
  static const std::string kPlaceholder = "{ActualValue}";
  for (std::size_t at = 0; (at = text.find(kPlaceholder, at)) != std::string::npos; at += value.size())
    text.replace(at, kPlaceholder.size(), value);
  return text;
}

// The reading of a setting of a row named by a file, in whatever case the rule writes its name.
const Reading* FileRowReading(const Model& model, const SettingRef& setting) {
  const std::string_view section = setting.section->key;
  if (setting.table == nullptr || (section != "file" && section != "probes" && section != "runtime_dlls"))
    return nullptr;
  for (const TableValues& table : model.Section(section).tables)
    if (table.table == setting.table)
      for (const RowValues& row : table.rows)
        if (SameFileName(row.key, setting.row)) return &row.Cell(setting.fact->key);
  return nullptr;
}

// What the report holds for a setting, or why it holds nothing.
Reading Found(const std::map<std::string, const Reading*>& settings, const Model& model,
              const std::string& name) {
  std::optional<SettingRef> setting = ResolveSettingName(name);
  auto found = settings.find(name);
  const Reading* reading = found != settings.end() ? found->second
                           : setting               ? FileRowReading(model, *setting)
                                                   : nullptr;
  if (reading != nullptr) {
    if (!IsAbsent(reading->value)) return *reading;
    if (reading->remark.empty()) return Reading{Absent{}, "the machine could not report it"};
    // A bare "none" is told why by its section ("no display driver: no video adapter was found").
    const std::string& why = setting ? model.Section(setting->section->key).remark : "";
    if (why.empty() || reading->remark.find('(') != std::string::npos) return *reading;
    return Reading{Absent{}, reading->remark + " (" + why + ")"};
  }
  if (!setting) return Reading{Absent{}, "not on this machine"};
  const std::string section = setting->section->key;
  if (model.Section(section).presence == Presence::Skipped)
    return Reading{Absent{}, "section " + section + " skipped"};
  // A report describes the files its run was asked for; judged later, a stored report may lack
  // the file a rule names.
  if (section == "file")
    return Reading{Absent{}, "the stored report holds no finding for " + setting->row +
                                 " (make it with --probe " + setting->row + " or with --requirements)"};
  if (section == "probes")
    return Reading{Absent{}, "the report holds no probe of " + setting->row + " (make it with --probe " +
                                 setting->row + ")"};
  if (model.Section(section).presence == Presence::NotAsked)
    return Reading{Absent{}, "the report has no section " + section};
  return Reading{Absent{}, "not on this machine"};
}

}  // namespace

const Remediation& ChooseRemediation(const Rule& rule, const std::string& language) {
  return Choose(rule, language);
}

Judgement Judge(const RulesFile& rules, const Model& model, const std::string& language) {
  std::map<std::string, const Reading*> settings;
  for (const Setting& setting : Settings(model)) settings[setting.name] = setting.reading;
  Judgement judgement{rules.path, language, {}, true};
  for (const Rule& rule : rules.rules) {
    Verdict verdict{&rule, Found(settings, model, rule.settingName), Outcome::NotReported, "", ""};
    if (!IsAbsent(verdict.found.value))
      verdict.outcome =
          Holds(rule.op, Compare(verdict.found.value, rule.operand)) ? Outcome::Pass : Outcome::Fail;
    if (verdict.outcome != Outcome::Pass) {
      judgement.passed = false;
      const Remediation& remediation = Choose(rule, language);
      const std::string actual = FoundText(verdict);
      verdict.title = WithActualValue(remediation.title, actual);
      verdict.description = WithActualValue(remediation.description, actual);
    }
    judgement.verdicts.push_back(std::move(verdict));
  }
  return judgement;
}

}  // namespace dumpconfig
