#include <algorithm>
#include <cmath>
#include <sstream>

#include "QORDumpConfigStatus.h"
#include "tools/dumpconfig/facts/sentinel_values.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/prometheus.h"

namespace dumpconfig {

namespace {

bool EndsWith(const std::string& text, const std::string& suffix) {
  return text.size() >= suffix.size() &&
         text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// A numeric fact as a gauge: its name in base units and the factor that takes its value there.
struct Gauge {
  std::string name;
  std::string help;
  double scale = 1;
};

// A size in bits would be wanted in bytes; a colour depth is no size.
const std::pair<const char*, const char*> kRenamed[] = {
    {"display.bits_per_pixel", "dumpconfig_display_colour_depth"},
};

// The values of a check's status, for its help: "0 enough physical memory, -1 less ...".
template <int N>
std::string ValuesOf(const QORStatusInfo (&statuses)[N]) {
  std::string values;
  for (const QORStatusInfo& status : statuses)
    values += (values.empty() ? ": " : ", ") + std::to_string(status.Value) + " " + status.Meaning;
  return values;
}

// The meaning in plain words for a reader of the metrics: a check's values in place of the
// module's name for them ("(QORMemoryCheck)"), and without what sentinel values mean, which are
// left out.
std::string HelpOf(const Fact& fact) {
  static const std::pair<const char*, std::string> kChecks[] = {
      {"(QORMemoryCheck)", ValuesOf(QORMemoryCheck::Statuses)},
      {"(QORProcessorCheck)", ValuesOf(QORProcessorCheck::Statuses)},
      {"(QOROpenGLCheck)", ValuesOf(QOROpenGLCheck::Statuses)},
      {"(QORDLLCheck)", ValuesOf(QORDLLCheck::Statuses)},
  };
  std::string help = fact.meaning;
  help.erase(std::min(help.find(';'), help.size()));
  const std::size_t name = help.find(" (QOR");
  if (name == std::string::npos) return help;
  const std::size_t end = help.find(')', name) + 1;
  std::string values;
  for (const auto& [check, listed] : kChecks)
    if (help.compare(name + 1, end - name - 1, check) == 0) values = listed;
  return help.erase(name, end - name) + values;
}

// A table's metrics are named by the section, then the table unless the section's name ends in
// it ("runtime_dlls" and its "dlls"; "network" and its "adapters").
std::string PrefixOf(const Section& section, const Table* table) {
  std::string prefix = std::string("dumpconfig_") + section.key + "_";
  if (table != nullptr && *table->key != 0 && !EndsWith(prefix, std::string("_") + table->key + "_"))
    prefix += std::string(table->key) + "_";
  return prefix;
}

Gauge GaugeOf(const Section& section, const Table* table, const Fact& fact) {
  std::string prefix = PrefixOf(section, table);
  std::string key = fact.key;
  Gauge gauge{"", HelpOf(fact), 1};
  const struct {
    Unit unit;
    const char* suffix;
    const char* base;
    double scale;
  } kUnits[] = {{Unit::MiB, "_mib", "_bytes", 1048576.0},
                {Unit::MHz, "_mhz", "_hertz", 1e6},
                {Unit::Hz, "_hz", "_hertz", 1}};
  for (const auto& unit : kUnits)
    if (fact.unit == unit.unit && EndsWith(key, unit.suffix)) {
      key = key.substr(0, key.size() - std::string(unit.suffix).size()) + unit.base;
      gauge.scale = unit.scale;
      // "physical memory in MiB" becomes "physical memory in bytes".
      const std::size_t in = gauge.help.rfind(" in ");
      if (in != std::string::npos) gauge.help.erase(in);
      gauge.help += std::string(" in ") + (unit.base + 1);
    }
  if (fact.type == DataType::DateTime) {
    key += "_seconds";
    gauge.help += " (seconds since 1970)";
  }
  // A gauge may not end in _count, which the format keeps for summaries: a number of things is
  // named for the things, as its label says ("Processors").
  if (key == "count" || EndsWith(key, "_count")) {
    std::string words = PrometheusName(fact.label, false);
    if (words.compare(0, std::string(section.key).size(), section.key) == 0) prefix = "dumpconfig_";
    key = words;
  }
  gauge.name = prefix + key;
  // Names the format's conventions refuse, which no rule above mends.
  for (const auto& [setting, name] : kRenamed)
    if (SettingPattern(section, table, fact) == setting) gauge.name = name;
  return gauge;
}

// A figure in base units: a whole number exactly as an integer (bytes, hertz), any other in the
// shortest form that reads back the same.
std::string Scaled(double value, double scale) {
  const double scaled = value * scale;
  if (std::isfinite(scaled) && scaled == std::floor(scaled) && std::fabs(scaled) < 9.2e18)
    return PrometheusValue(static_cast<std::int64_t>(scaled));
  return PrometheusValue(scaled);
}

// The number a gauge carries for a value, or none for a text.
std::optional<std::string> Sample(const Value& value, double scale) {
  if (const auto* number = std::get_if<std::int64_t>(&value))
    return scale == 1 ? PrometheusValue(*number) : Scaled(static_cast<double>(*number), scale);
  if (const auto* number = std::get_if<double>(&value)) return Scaled(*number, scale);
  if (const auto* flag = std::get_if<bool>(&value)) return std::string(*flag ? "1" : "0");
  if (const auto* date = std::get_if<DateTime>(&value)) return PrometheusValue(date->seconds);
  return std::nullopt;
}

bool IsText(DataType type) { return type == DataType::String || type == DataType::Version; }

const Fact* HostNameFact() {
  for (const Fact& fact : FindSection("system")->facts)
    if (std::string_view(fact.key) == "host_name") return &fact;
  return nullptr;
}

}  // namespace

void WritePrometheus(const Model& model, const Judgement* judgement, std::ostream& out) {
  PrometheusGauges gauges;
  PrometheusGauges::Labels info = {{"host", model.header.host},
                                   {"report_schema", std::to_string(model.header.schema)},
                                   {"report_tool_version", model.header.toolVersion}};
  gauges.Add("dumpconfig_report_generated_seconds", "When the report was made (seconds since 1970)", {},
             PrometheusValue(model.header.generated.seconds));
  for (const SectionValues& values : model.sections) {
    if (values.presence != Presence::Reported) continue;
    const Section& section = *values.section;
    for (std::size_t at = 0; at < section.facts.size(); ++at) {
      const Fact& fact = section.facts[at];
      const Value& value = values.facts[at].value;
      // The host is the label of the report's; a figure that stands for no measure is no sample.
      if (IsAbsent(value) || &fact == HostNameFact() || SentinelMeaning(section, fact, value) != nullptr)
        continue;
      if (IsText(fact.type)) {
        info.push_back({std::string(section.key) + "_" + fact.key, Plain(value)});
      } else {
        const Gauge gauge = GaugeOf(section, nullptr, fact);
        gauges.Add(gauge.name, gauge.help, {}, *Sample(value, gauge.scale));
      }
    }
    for (const TableValues& table : values.tables)
      for (const RowValues& row : table.rows) {
        const Table& declared = *table.table;
        const std::string rowLabel = declared.rowKey != nullptr ? declared.rowKey : "index";
        PrometheusGauges::Labels texts = {{rowLabel, row.key}};
        // The row's gauges carry its key, and the text of its label column where it declares one.
        PrometheusGauges::Labels rowLabels = {{rowLabel, row.key}};
        if (declared.labelColumn != nullptr)
          if (const Value& label = row.Cell(declared.labelColumn).value; !IsAbsent(label))
            rowLabels.push_back({declared.labelColumn, Plain(label)});
        for (std::size_t at = 0; at < declared.columns.size(); ++at) {
          const Fact& column = declared.columns[at];
          const Value& value = row.cells[at].value;
          if (!IsRowSetting(declared, column) || IsAbsent(value)) continue;
          if (IsText(column.type)) {
            texts.push_back({column.key, Plain(value)});
          } else {
            const Gauge gauge = GaugeOf(section, &declared, column);
            gauges.Add(gauge.name, gauge.help, rowLabels, *Sample(value, gauge.scale));
          }
        }
        if (texts.size() > 1) {
          const std::string name = PrefixOf(section, &declared) + "info";
          gauges.Add(name, std::string("Texts of each row of ") + section.title + ", as labels",
                     std::move(texts), "1");
        }
      }
  }
  gauges.Add("dumpconfig_info", "Texts of the report, as labels", std::move(info), "1");
  if (judgement != nullptr)
    for (const Verdict& verdict : judgement->verdicts) {
      const Rule& rule = *verdict.rule;
      gauges.Add(
          "dumpconfig_requirement_passed",
          "1 when the machine meets the rule, 0 when it fails it or does not report the setting",
          {{"setting", rule.settingName}, {"operator", OperatorName(rule.op)}, {"operand", rule.operandText}},
          verdict.outcome == Outcome::Pass ? "1" : "0");
    }
  gauges.Write(out);
}

}  // namespace dumpconfig
