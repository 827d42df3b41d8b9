#include <algorithm>
#include <string>
#include <vector>

#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"
#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

namespace {

// Labels line up across sections unless one is longer.
constexpr std::size_t kLabelWidth = 20;
// A table of more columns than this is too wide for a line: each row is shown as labelled lines.
constexpr std::size_t kColumnsSideBySide = 8;

// Each row under its key, a labelled line for each column, the remark of a value beside it.
void WriteRowsOneByOne(const TableValues& table, std::ostream& out) {
  const std::vector<Fact>& columns = table.table->columns;
  std::size_t width = kLabelWidth;
  for (const Fact& column : columns) width = std::max(width, DisplayWidth(column.label));
  for (const RowValues& row : table.rows) {
    out << "  [" << Printable(row.key) << "]\n";
    for (std::size_t at = 0; at < row.cells.size(); ++at)
      out << "    " << PadRight(columns[at].label, width) << "  "
          << Printable(Shown(row.cells[at], columns[at].unit)) << "\n";
  }
}

void WriteRows(const TableValues& table, std::ostream& out) {
  if (!table.present) return;
  if (table.rows.empty()) {
    out << "  (none: " << table.remark << ")\n";
    return;
  }
  if (table.table->columns.size() > kColumnsSideBySide) return WriteRowsOneByOne(table, out);
  std::vector<std::vector<std::string>> rows(1);
  for (const Fact& column : table.table->columns) rows[0].push_back(column.label);
  for (const RowValues& row : table.rows) {
    rows.emplace_back();
    for (std::size_t at = 0; at < row.cells.size(); ++at)
      rows.back().push_back(Printable(Shown(row.cells[at], table.table->columns[at].unit, false)));
  }
  WriteTable(rows, out);
}

void WriteSection(const SectionValues& values, std::ostream& out) {
  const Section& section = *values.section;
  out << section.title << "\n";
  if (values.presence == Presence::Skipped) {
    out << "  skipped (--skip " << section.key << ")\n\n";
    return;
  }
  if (!values.remark.empty()) out << "  " << Printable(values.remark) << "\n";
  std::size_t width = kLabelWidth;
  for (const Fact& fact : section.facts) width = std::max(width, DisplayWidth(fact.label));
  for (std::size_t at = 0; at < values.facts.size(); ++at)
    out << "  " << PadRight(section.facts[at].label, width) << "  "
        << Printable(Shown(values.facts[at], section.facts[at].unit)) << "\n";
  for (const TableValues& table : values.tables) WriteRows(table, out);
  // A failed check that fails on most machines of today says so where it is read.
  for (const Check& check : kChecks)
    if (check.caveat != nullptr && check.section == std::string_view(section.key) &&
        !check.judge(values).passed)
      out << "  Note: the " << check.name << " check failed; " << check.caveat << ".\n";
  out << "\n";
}

void WriteRequirements(const Judgement& judgement, std::ostream& out) {
  std::size_t failed = 0;
  for (const Verdict& verdict : judgement.verdicts) failed += verdict.outcome != Outcome::Pass;
  out << "Requirements of " << judgement.path << ": " << failed << " of " << judgement.verdicts.size()
      << " rules fail\n";
  // What was found last: a rule not reported gives its reason there, at any length.
  std::vector<std::vector<std::string>> rows = {{"Setting", "Operator", "Operand", "Verdict", "Found"}};
  for (const Verdict& verdict : judgement.verdicts)
    rows.push_back({verdict.rule->settingName, OperatorName(verdict.rule->op),
                    Printable(verdict.rule->operandText), OutcomeName(verdict.outcome),
                    Printable(FoundText(verdict))});
  WriteTable(rows, out);
  for (const Verdict& verdict : judgement.verdicts) {
    if (verdict.outcome == Outcome::Pass) continue;
    out << "\n  " << verdict.rule->settingName << ": " << Printable(verdict.title) << "\n    "
        << Printable(verdict.description) << "\n    " << verdict.rule->moreInfoUrl << "\n";
  }
  out << "\n";
}

}  // namespace

void WriteText(const Model& model, const Judgement* judgement, std::ostream& out) {
  const std::string& host = model.header.host;
  out << "dumpconfig " << model.header.toolVersion << " on "
      << (host.empty() ? "a host without name" : Printable(host)) << ", " << IsoText(model.header.generated)
      << "\n\n";
  for (const SectionValues& section : model.sections)
    if (section.presence != Presence::NotAsked) WriteSection(section, out);
  if (judgement != nullptr) WriteRequirements(*judgement, out);
}

}  // namespace dumpconfig
