#include "tools/dumpconfig/fleet/merge.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <sstream>
#include <stdexcept>

#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/changes.h"
#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/fleet_reader.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/html_page.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/fleet/packed_fields.h"
#include "tools/dumpconfig/fleet/requirements.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"
#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

namespace {

using Json = nlohmann::ordered_json;

// What the fleet's views need of one machine; the model itself is let go after reading, so that
// a fleet of thousands fits in little memory.
struct Machine {
  std::string path;
  PackedFields fields;              // host, report time, the fixed settings, each rule's outcome
  std::string record;               // where a CSV is all that is written: these fields as its record
  std::vector<Outcome> outcomes;    // each rule's
  std::vector<std::string> found;   // the value each rule found, or "not reported"
  std::vector<std::string> why;     // why each rule not reported is so, empty for the others
  std::vector<std::string> titles;  // each failed rule's remediation title
  std::vector<Change> changes;      // with --changes: since the report it is compared with
};

// A machine as a worker made it from its report.
struct PreparedMachine : Prepared {
  Machine machine;
};

}  // namespace

// The merged machines, as the fleet's forms take them.
struct FleetView {
  FleetRead read;
  std::deque<Machine> machines;  // grown a machine at a time as they are kept: never moved
  std::optional<RulesFile> rules;
  std::string language;
  struct RuleCount {
    std::size_t failed = 0;
    std::size_t notReported = 0;
    std::string why;  // the first machine's reason for not reporting, "" when the reasons differ
  };
  std::vector<RuleCount> counts;  // one per rule
  std::size_t machinesFailing = 0;
  bool header = true;    // a CSV's header line first
  bool changes = false;  // --changes: each machine's changes are part of the view
  bool records = false;  // each machine holds its CSV record, made where its report was read, and no fields
  std::size_t machinesChanged = 0;
};

namespace {

constexpr std::size_t kHostField = 0, kGeneratedField = 1;  // then kFirstSettingField

// A setting's cell as a person reads it: one the machine does not report says so.
std::string CellShown(const CsvField& field) { return field.text.empty() ? "none" : field.text; }

// "5 machines; 3 skipped (1 torn, 1 not JSON, 1 another schema); 1 older report of a host passed over".
std::string ReadLine(const FleetView& view) {
  std::size_t counts[kSkipReasons] = {};
  for (const SkippedFile& file : view.read.skipped) ++counts[static_cast<std::size_t>(file.reason)];
  std::string line =
      std::to_string(view.machines.size()) + (view.machines.size() == 1 ? " machine" : " machines");
  if (!view.read.skipped.empty()) {
    line += "; " + std::to_string(view.read.skipped.size()) + " skipped (";
    const char* separator = "";
    for (std::size_t at = 0; at < kSkipReasons; ++at)
      if (counts[at] > 0) {
        line += separator + std::to_string(counts[at]) + " " + SkipReasonName(static_cast<SkipReason>(at));
        separator = ", ";
      }
    line += ")";
  }
  if (view.read.superseded > 0)
    line += "; " + std::to_string(view.read.superseded) +
            (view.read.superseded == 1 ? " older report" : " older reports") + " of a host passed over";
  return line;
}

// " (3 not reported: the stored report holds no finding for ...)", or "" when all report it.
std::string NotReported(const FleetView::RuleCount& count) {
  if (count.notReported == 0) return "";
  return " (" + std::to_string(count.notReported) + " not reported" +
         (count.why.empty() ? std::string(", for several reasons") : ": " + count.why) + ")";
}

// "41 of 312 fail processor.count GreaterEquals 8 (3 not reported: section opengl skipped)".
std::string RuleLine(const FleetView& view, std::size_t rule) {
  const FleetView::RuleCount& count = view.counts[rule];
  std::string line = std::to_string(count.failed) + " of " + std::to_string(view.machines.size()) + " fail " +
                     RuleLabel(view.rules->rules[rule]);
  return line + NotReported(count);
}

// "2 of 6 machines changed, 5 changes".
std::string ChangedLine(const FleetView& view) {
  std::size_t total = 0;
  for (const Machine& machine : view.machines) total += machine.changes.size();
  return std::to_string(view.machinesChanged) + " of " + std::to_string(view.machines.size()) +
         (view.machines.size() == 1 ? " machine" : " machines") + " changed, " + std::to_string(total) +
         (total == 1 ? " change" : " changes");
}

// The settings the fleet table shows of each machine: few enough for a terminal.
const std::pair<const char*, const char*> kTableColumns[] = {
    {"memory.physical_mib", "Memory MiB"},
    {"processor.count", "CPUs"},
    {"processor.clock_mhz", "MHz"},
    {"system.os_version", "OS version"},
    {"display.horizontal_resolution", "Width"},
    {"display.vertical_resolution", "Height"},
    {"opengl.found", "OpenGL"},
    {"network.address_found", "Address"},
};

std::size_t FieldOf(const std::string& setting) {
  const std::vector<Column>& columns = FixedColumns();
  for (std::size_t at = 0; at < columns.size(); ++at)
    if (columns[at].name == setting) return kFirstSettingField + at;
  throw std::logic_error("undeclared setting " + setting);
}

}  // namespace

void WriteFleetText(const FleetView& view, std::ostream& out, std::ostream&) {
  out << "Fleet: " << ReadLine(view) << "\n\n";
  std::vector<std::vector<std::string>> rows(1, {"Host", "Generated"});
  for (const auto& column : kTableColumns) rows[0].push_back(column.second);
  if (view.rules) rows[0].push_back("Rules failed");
  if (view.changes) rows[0].push_back("Changes");
  for (const Machine& machine : view.machines) {
    // Texts from the reports reach the terminal only as printable characters.
    std::vector<std::string> row = {Printable(machine.fields[kHostField].text),
                                    machine.fields[kGeneratedField].text};
    for (const auto& column : kTableColumns)
      row.push_back(Printable(CellShown(machine.fields[FieldOf(column.first)])));
    if (view.rules) {
      std::size_t failed = 0;
      for (Outcome outcome : machine.outcomes) failed += outcome != Outcome::Pass;
      row.push_back(std::to_string(failed) + " of " + std::to_string(machine.outcomes.size()));
    }
    if (view.changes) row.push_back(std::to_string(machine.changes.size()));
    rows.push_back(std::move(row));
  }
  WriteTable(rows, out);
  if (view.rules) {
    out << "\nRules of " << Printable(view.rules->path) << "\n";
    for (std::size_t rule = 0; rule < view.rules->rules.size(); ++rule)
      out << "  " << RuleLine(view, rule) << "\n";
  }
  if (!view.changes) return;
  out << "\nChanges: " << ChangedLine(view) << "\n";
  if (view.machinesChanged == 0) return;
  std::vector<std::vector<std::string>> changes(1, {"Host", "Setting", "Change", "Before", "After", "When"});
  for (const Machine& machine : view.machines)
    for (const Change& change : machine.changes)
      changes.push_back({Printable(machine.fields[kHostField].text), Printable(change.setting),
                         ChangeKindName(change.kind), Printable(ShownSide(change, change.before)),
                         Printable(ShownSide(change, change.after)), machine.fields[kGeneratedField].text});
  WriteTable(changes, out);
}

// One row per change: the host, the setting, its two values, when the newer report was made.
void WriteChangesCsv(const FleetView& view, std::ostream& out) {
  if (view.header) WriteCsvRecord(out, {{"host"}, {"setting"}, {"before"}, {"after"}, {"when"}, {"change"}});
  for (const Machine& machine : view.machines)
    for (const Change& change : machine.changes)
      WriteCsvRecord(out, {machine.fields[kHostField],
                           {change.setting, true},
                           {PlainSide(change.before), true},
                           {PlainSide(change.after), true},
                           machine.fields[kGeneratedField],
                           {ChangeKindName(change.kind)}});
}

void WriteFleetCsv(const FleetView& view, std::ostream& out, std::ostream&) {
  if (view.changes) return WriteChangesCsv(view, out);
  if (view.header) WriteCsvHeader(view.rules ? &*view.rules : nullptr, out);
  std::string record;
  for (const Machine& machine : view.machines) {
    if (!view.records) {
      record.clear();
      AppendCsvRecord(record, machine.fields);
    }
    const std::string& text = view.records ? machine.record : record;
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

void WriteFleetXlsx(const FleetView& view, std::ostream& out, std::ostream&) {
  // The spreadsheet is made whole in memory anyway.
  std::vector<std::vector<CsvField>> unpacked;
  unpacked.reserve(view.machines.size());
  for (const Machine& machine : view.machines) unpacked.push_back(machine.fields.Unpacked());
  std::vector<const std::vector<CsvField>*> rows;
  for (const std::vector<CsvField>& fields : unpacked) rows.push_back(&fields);
  WriteXlsxRows(view.rules ? &*view.rules : nullptr, rows, out);
}

namespace {

Json Summary(const FleetView& view) {
  Json skipped = Json::array();
  for (const SkippedFile& file : view.read.skipped)
    skipped.push_back(
        {{"path", file.path}, {"reason", SkipReasonName(file.reason)}, {"detail", file.detail}});
  Json summary = {{"machines", view.machines.size()},
                  {"skipped", std::move(skipped)},
                  {"superseded", view.read.superseded}};
  if (view.changes) summary["machines_changed"] = view.machinesChanged;
  if (!view.rules) return summary;
  Json rules = Json::array();
  for (std::size_t at = 0; at < view.rules->rules.size(); ++at) {
    const Rule& rule = view.rules->rules[at];
    rules.push_back({{"setting", rule.settingName},
                     {"operator", OperatorName(rule.op)},
                     {"operand", rule.operandText},
                     {"passed", view.machines.size() - view.counts[at].failed},
                     {"failed", view.counts[at].failed},
                     {"not_reported", view.counts[at].notReported}});
  }
  summary["requirements"] = {
      {"file", view.rules->path}, {"machines_failing", view.machinesFailing}, {"rules", std::move(rules)}};
  return summary;
}

// A document's lines after the first, indented to stand inside another.
std::string Indented(const std::string& text, std::size_t spaces) {
  std::string indented;
  for (char c : text) {
    indented += c;
    if (c == '\n') indented.append(spaces, ' ');
  }
  return indented;
}

}  // namespace

// The summary, then each machine's report as dumpconfig --json writes it, read again from its file
// one at a time. A file that changed meanwhile is named and left out.
void WriteFleetJson(const FleetView& view, std::ostream& out, std::ostream& err) {
  const DateTime now = Now();
  const Json report = {{"schema", kFleetSchema},
                       {"kind", kFleetKind},
                       {"tool_version", QOR_VERSION},
                       {"generated", IsoText(now)},
                       {"generated_seconds", now.seconds}};
  out << "{\n  \"report\": " << Indented(report.dump(2), 2)
      << ",\n  \"summary\": " << Indented(Summary(view).dump(2), 2) << ",\n";
  if (view.changes) {
    Json changes = Json::array();
    for (const Machine& machine : view.machines)
      for (const Change& change : machine.changes) {
        Json entry = {{"host", machine.fields[kHostField].text},
                      {"when", machine.fields[kGeneratedField].text}};
        entry.update(ChangeJson(change));
        changes.push_back(std::move(entry));
      }
    out << "  \"changes\": " << Indented(changes.dump(2), 2) << ",\n";
  }
  out << "  \"machines\": [";
  const char* separator = "\n    ";
  for (const Machine& machine : view.machines) {
    Model model;
    if (auto skipped = ReadMachine(machine.path, model)) {
      err << "dumpconfig: " << Quoted(skipped->path)
          << " changed while it was merged: " << Printable(skipped->detail) << "\n";
      continue;
    }
    std::optional<Judgement> judgement;
    if (view.rules) judgement = Judge(*view.rules, model, view.language);
    out << separator << Indented(ReportDocument(model, judgement ? &*judgement : nullptr).dump(2), 4);
    separator = ",\n    ";
  }
  out << "\n  ]\n}\n";
}

namespace {

FleetPage::Kind KindOf(DataType type) {
  if (type == DataType::Int64 || type == DataType::Double) return FleetPage::Kind::Number;
  return type == DataType::Version ? FleetPage::Kind::Version : FleetPage::Kind::Text;
}

FleetPage::Mark MarkOf(Outcome outcome) {
  if (outcome == Outcome::Pass) return FleetPage::Mark::Pass;
  return outcome == Outcome::Fail ? FleetPage::Mark::Fail : FleetPage::Mark::NotReported;
}

std::optional<std::string> Reported(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional<std::string>(text);
}

// Machines by settings, or with rules machines by rules: their verdict, how many rules each
// fails, and per rule the value found and the remediation's title where it fails.
FleetPage Page(const FleetView& view) {
  using Kind = FleetPage::Kind;
  using Mark = FleetPage::Mark;
  FleetPage page;
  page.title = std::to_string(view.machines.size()) + (view.machines.size() == 1 ? " machine" : " machines");
  if (view.rules) page.title += " judged against " + view.rules->path;
  page.notes.push_back(ReadLine(view));
  for (const SkippedFile& file : view.read.skipped)
    page.skipped.push_back({file.path, SkipReasonName(file.reason), file.detail});
  page.columns.emplace_back("host", Kind::Text);
  if (view.rules) {
    page.columns.emplace_back("verdict", Kind::Text, std::nullopt, true);
    page.columns.emplace_back("rules failed", Kind::Number);
  }
  page.columns.emplace_back("generated", Kind::Text);
  if (view.rules) {
    for (std::size_t at = 0; at < view.rules->rules.size(); ++at) {
      const Rule& rule = view.rules->rules[at];
      std::string language = ChooseRemediation(rule, view.language).language;
      std::replace(language.begin(), language.end(), '_', '-');
      page.columns.emplace_back(RuleLabel(rule), KindOf(rule.type), at);
      page.rules.push_back({RuleLabel(rule), rule.moreInfoUrl, std::move(language),
                            view.machines.size() - view.counts[at].failed, view.machines.size()});
    }
  } else {
    for (const Column& column : FixedColumns())
      page.columns.emplace_back(column.name, KindOf(column.fact->type));
  }
  if (view.changes) page.columns.emplace_back("changes", Kind::Number);
  for (const Machine& machine : view.machines) {
    auto column = page.columns.begin();
    (column++)->Add({machine.fields[kHostField].text});
    if (view.rules) {
      std::size_t failed = 0;
      for (Outcome outcome : machine.outcomes) failed += outcome != Outcome::Pass;
      (column++)->Add({failed == 0 ? "pass" : "fail", failed == 0 ? Mark::Pass : Mark::Fail});
      (column++)->Add({std::to_string(failed)});
    }
    (column++)->Add({machine.fields[kGeneratedField].text});
    if (view.rules) {
      for (std::size_t at = 0; at < machine.outcomes.size(); ++at)
        (column++)->Add({machine.outcomes[at] == Outcome::NotReported
                             ? std::nullopt
                             : std::optional<std::string>(machine.found[at]),
                         MarkOf(machine.outcomes[at]), machine.titles[at]});
    } else {
      for (std::size_t at = kFirstSettingField; at < kFirstSettingField + FixedColumns().size(); ++at)
        (column++)->Add({Reported(machine.fields[at].text)});
    }
    if (view.changes)
      (column++)->Add(
          {std::to_string(machine.changes.size()), machine.changes.empty() ? Mark::None : Mark::Changed});
  }
  if (!view.changes) return page;
  page.notes.push_back("Changes: " + ChangedLine(view));
  for (const char* name : {"host", "setting", "change", "before", "after", "when"})
    page.changes.emplace_back(name, Kind::Text);
  for (const Machine& machine : view.machines)
    for (const Change& change : machine.changes) {
      auto column = page.changes.begin();
      for (std::string text : {machine.fields[kHostField].text, change.setting,
                               std::string(ChangeKindName(change.kind)), ShownSide(change, change.before),
                               ShownSide(change, change.after), machine.fields[kGeneratedField].text})
        (column++)->Add({std::move(text)});
    }
  return page;
}

}  // namespace

int RunMerge(const Options& options, std::ostream& out, std::ostream& err) {
  FleetView view;
  std::optional<Requirements> requirements;
  if (!ReadRequirements(options, requirements, err)) return 2;
  if (requirements) {
    view.rules = std::move(requirements->rules);
    view.language = std::move(requirements->language);
  }
  view.header = !options.noHeader;
  view.changes = options.changes;
  // A record is made best while its report is at hand, on the worker that read it.
  view.records = options.form->fleet == WriteFleetCsv && options.html.empty() && !options.changes;
  const FleetPlan plan{Now(), options.changes, options.since};
  auto judge = [&](const Model& model) {
    std::optional<Judgement> judgement;
    if (view.rules) judgement = Judge(*view.rules, model, view.language);
    return judgement;
  };
  auto compare = [&](std::size_t slot, const Model& before, const Model& after) {
    if (slot >= view.machines.size()) view.machines.resize(slot + 1);
    Machine& machine = view.machines[slot];
    machine.changes = CompareModels(before, after, options.tolerances);
    if (!view.rules) return;
    std::vector<Change> verdicts = CompareVerdicts(*judge(before), *judge(after));
    machine.changes.insert(machine.changes.end(), verdicts.begin(), verdicts.end());
  };
  // Each machine's fields and verdicts are made on the worker that read its report.
  auto prepare = [&](const Model& model) -> std::unique_ptr<Prepared> {
    auto prepared = std::make_unique<PreparedMachine>();
    Machine& machine = prepared->machine;
    const std::optional<Judgement> judgement = judge(model);
    // A record is written in a worker's room, then kept at its size once the fields are let go:
    // the thousands of records of a merge take fewer pages.
    thread_local std::string line;
    line.clear();
    {
      const std::vector<CsvField> fields = CsvFields(model, judgement ? &*judgement : nullptr);
      if (view.records)
        AppendCsvRecord(line, fields);
      else
        machine.fields = PackedFields(fields);
    }
    if (view.records) machine.record = line;
    if (judgement)
      for (const Verdict& verdict : judgement->verdicts) {
        machine.outcomes.push_back(verdict.outcome);
        machine.why.push_back(IsAbsent(verdict.found.value) ? verdict.found.remark : "");
        machine.found.push_back(IsAbsent(verdict.found.value) ? OutcomeName(Outcome::NotReported)
                                                              : Plain(verdict.found.value));
        machine.titles.push_back(verdict.title);
      }
    return prepared;
  };
  auto keep = [&](std::size_t slot, const Model*, const std::string& path, Prepared* prepared) {
    if (slot >= view.machines.size()) view.machines.resize(slot + 1);
    Machine& machine = view.machines[slot];
    std::vector<Change> changes = std::move(machine.changes);
    machine = std::move(static_cast<PreparedMachine*>(prepared)->machine);
    machine.path = path;
    machine.changes = std::move(changes);
  };
  view.read = ReadFleet(options.paths, plan, keep, compare, prepare);
  for (const SkippedFile& file : view.read.skipped)
    err << "dumpconfig: skipped " << Quoted(file.path) << ": " << SkipReasonName(file.reason) << ": "
        << Printable(file.detail) << "\n";
  if (view.machines.empty()) {
    err << "dumpconfig: merge: no report could be read\n";
    return 2;
  }
  for (const Machine& machine : view.machines) view.machinesChanged += !machine.changes.empty();
  if (view.rules) {
    view.counts.resize(view.rules->rules.size());
    for (const Machine& machine : view.machines) {
      bool failing = false;
      for (std::size_t at = 0; at < machine.outcomes.size(); ++at) {
        view.counts[at].failed += machine.outcomes[at] != Outcome::Pass;
        FleetView::RuleCount& count = view.counts[at];
        if (machine.outcomes[at] == Outcome::NotReported) {
          if (count.notReported++ == 0)
            count.why = machine.why[at];
          else if (count.why != machine.why[at])
            count.why.clear();
        }
        failing |= machine.outcomes[at] != Outcome::Pass;
      }
      view.machinesFailing += failing;
    }
  }

  if (!WriteOutput(options.form->lineEnds, options.output, out, err,
                   [&](std::ostream& to) { options.form->fleet(view, to, err); }))
    return 2;
  if (!options.html.empty()) {
    std::ostringstream page;
    WriteHtmlPage(page, Page(view));
    if (!WriteReportFile(options.html, page.str(), err)) return 2;
  }
  // Exit 1 is never silent, whatever the view went to.
  if (view.rules)
    for (std::size_t rule = 0; rule < view.counts.size(); ++rule) {
      const FleetView::RuleCount& count = view.counts[rule];
      if (count.failed == 0) continue;
      err << "dumpconfig: requirement " << Printable(RuleLabel(view.rules->rules[rule])) << " failed on "
          << count.failed << " of " << view.machines.size() << " machines";
      err << Printable(NotReported(count)) << "\n";
    }
  return view.machinesFailing > 0 ? 1 : 0;
}

}  // namespace dumpconfig
