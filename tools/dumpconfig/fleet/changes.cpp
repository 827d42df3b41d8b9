#include "tools/dumpconfig/fleet/changes.h"

#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/columns.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

const char* ChangeKindName(ChangeKind kind) {
  switch (kind) {
    case ChangeKind::Added:
      return "added";
    case ChangeKind::Removed:
      return "removed";
    case ChangeKind::Changed:
      return "changed";
    case ChangeKind::Verdict:
      return "verdict";
  }
  return "";
}

namespace {

// Collects the changes; names are made only for the settings that changed, so that comparing
// every report of a long history costs little.
class Comparison {
 public:
  explicit Comparison(const std::vector<Tolerance>& tolerances) : _Tolerances(tolerances) {}

  void Facts(const SectionValues* before, const SectionValues* after) {
    const Section& section = *(after != nullptr ? after : before)->section;
    for (std::size_t at = 0; at < section.facts.size(); ++at)
      Compare(section, nullptr, section.facts[at], "", before ? &before->facts[at] : nullptr,
              after ? &after->facts[at] : nullptr);
  }

  // Rows are matched by their names (a DLL by its file name, an adapter by its index).
  void Rows(const Section& section, const TableValues* before, const TableValues* after) {
    const Table& table = *(after != nullptr ? after : before)->table;
    static const std::vector<RowValues> kNone;
    const std::vector<RowValues>& old = before != nullptr ? before->rows : kNone;
    const std::vector<RowValues>& now = after != nullptr ? after->rows : kNone;
    std::vector<bool> matched(old.size(), false);
    for (const RowValues& row : now) {
      const RowValues* earlier = nullptr;
      for (std::size_t at = 0; at < old.size() && earlier == nullptr; ++at)
        if (!matched[at] && old[at].key == row.key) {
          matched[at] = true;
          earlier = &old[at];
        }
      Cells(section, table, earlier, &row);
    }
    for (std::size_t at = 0; at < old.size(); ++at)
      if (!matched[at]) Cells(section, table, &old[at], nullptr);
  }

  std::vector<Change> Take() { return std::move(_Changes); }

 private:
  void Cells(const Section& section, const Table& table, const RowValues* before, const RowValues* after) {
    const std::string& key = (after != nullptr ? after : before)->key;
    for (std::size_t at = 0; at < table.columns.size(); ++at)
      if (IsRowSetting(table, table.columns[at]))
        Compare(section, &table, table.columns[at], key, before ? &before->cells[at] : nullptr,
                after ? &after->cells[at] : nullptr);
  }

  void Compare(const Section& section, const Table* table, const Fact& fact, const std::string& row,
               const Reading* before, const Reading* after) {
    // A setting on one side only is told when it has a value there, as --flat lists it.
    ChangeKind kind = ChangeKind::Changed;
    if (before == nullptr || after == nullptr) {
      kind = before == nullptr ? ChangeKind::Added : ChangeKind::Removed;
      if (IsAbsent((before != nullptr ? before : after)->value)) return;
    } else if (SameValue(fact, before->value, after->value, _Tolerances)) {
      return;
    }
    _Changes.push_back({kind, SettingName(section, table, fact, row), &fact,
                        before != nullptr ? before->value : Value(),
                        after != nullptr ? after->value : Value()});
  }

  const std::vector<Tolerance>& _Tolerances;
  std::vector<Change> _Changes;
};

const SectionValues* Reported(const SectionValues& section) {
  return section.presence == Presence::Reported ? &section : nullptr;
}

}  // namespace

std::vector<Change> CompareModels(const Model& before, const Model& after,
                                  const std::vector<Tolerance>& tolerances) {
  Comparison comparison(tolerances);
  for (std::size_t at = 0; at < after.sections.size(); ++at) {
    const SectionValues* old = Reported(before.sections[at]);
    const SectionValues* now = Reported(after.sections[at]);
    if (old == nullptr && now == nullptr) continue;
    comparison.Facts(old, now);
    const Section& section = *after.sections[at].section;
    for (std::size_t table = 0; table < section.tables.size(); ++table) {
      const TableValues* oldTable =
          old != nullptr && old->tables[table].present ? &old->tables[table] : nullptr;
      const TableValues* newTable =
          now != nullptr && now->tables[table].present ? &now->tables[table] : nullptr;
      if (oldTable != nullptr || newTable != nullptr) comparison.Rows(section, oldTable, newTable);
    }
  }
  return comparison.Take();
}

std::vector<Change> CompareVerdicts(const Judgement& before, const Judgement& after) {
  std::vector<Change> changes;
  for (std::size_t at = 0; at < after.verdicts.size() && at < before.verdicts.size(); ++at) {
    const Outcome old = before.verdicts[at].outcome, now = after.verdicts[at].outcome;
    if (old != now)
      changes.push_back({ChangeKind::Verdict, RuleLabel(*after.verdicts[at].rule), nullptr,
                         std::string(OutcomeName(old)), std::string(OutcomeName(now))});
  }
  return changes;
}

std::string ShownSide(const Change& change, const Value& side) {
  const bool missing = (change.kind == ChangeKind::Added && &side == &change.before) ||
                       (change.kind == ChangeKind::Removed && &side == &change.after);
  if (missing) return "none";
  if (change.fact == nullptr) return Plain(side);
  return Shown(Reading{side, ""}, change.fact->unit, false);
}

std::string PlainSide(const Value& side) { return CellText(Reading{side, ""}); }

nlohmann::ordered_json ChangeJson(const Change& change) {
  return {{"setting", change.setting},
          {"change", ChangeKindName(change.kind)},
          {"before", FlatValue(change.before)},
          {"after", FlatValue(change.after)}};
}

}  // namespace dumpconfig
