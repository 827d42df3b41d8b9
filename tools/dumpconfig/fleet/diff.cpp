#include "tools/dumpconfig/fleet/diff.h"

#include "tools/dumpconfig/fleet/changes.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/fleet_reader.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/fleet/requirements.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

using Json = nlohmann::ordered_json;

struct Side {
  std::string path;  // the report's file
  Model model;
};

}  // namespace

// Two reports of a machine and what changed between them, as diff's forms take them.
struct DiffView {
  Side old, fresh;
  std::vector<Change> changes;
  bool header = true;  // a CSV's header line first
};

namespace {

// The one report of OLD or NEW: the file itself, or the newest report in the folder, which must
// hold one machine's reports. Every file passed over on the way is named on `err`.
std::optional<Side> ReadSide(const std::string& given, DateTime now, std::ostream& err) {
  std::optional<Side> side;
  std::size_t hosts = 0;
  const FleetRead read =
      ReadFleet({given}, FleetPlan{now, false, std::nullopt},
                [&](std::size_t slot, const Model* model, const std::string& path, Prepared*) {
                  hosts = slot + 1;
                  if (slot == 0) side = Side{path, *model};
                });
  for (const SkippedFile& file : read.skipped)
    err << "dumpconfig: skipped " << Quoted(file.path) << ": " << SkipReasonName(file.reason) << ": "
        << Printable(file.detail) << "\n";
  if (hosts > 1) {
    err << "dumpconfig: diff: " << Quoted(given) << " holds the reports of " << hosts
        << " machines; diff compares one machine's\n";
    return std::nullopt;
  }
  if (!side) err << "dumpconfig: diff: " << Quoted(given) << " holds no report that could be read\n";
  return side;
}

Json SideJson(const Side& side) {
  return {{"path", side.path},
          {"host", side.model.header.host},
          {"generated", IsoText(side.model.header.generated)}};
}

}  // namespace

void WriteDiffText(const DiffView& diff, std::ostream& out) {
  for (const Side* side : {&diff.old, &diff.fresh})
    out << (side == &diff.old ? "Old: " : "New: ") << Printable(side->path) << " ("
        << Printable(side->model.header.host) << ", " << IsoText(side->model.header.generated) << ")\n";
  if (diff.changes.empty()) {
    out << "\nNo setting and no verdict changed.\n";
    return;
  }
  std::vector<std::vector<std::string>> rows(1, {"Setting", "Change", "Before", "After"});
  for (const Change& change : diff.changes)
    rows.push_back({Printable(change.setting), ChangeKindName(change.kind),
                    Printable(ShownSide(change, change.before)), Printable(ShownSide(change, change.after))});
  out << "\n";
  WriteTable(rows, out);
}

void WriteDiffJson(const DiffView& diff, std::ostream& out) {
  Json document = {{"old", SideJson(diff.old)}, {"new", SideJson(diff.fresh)}, {"changes", Json::array()}};
  for (const Change& change : diff.changes) document["changes"].push_back(ChangeJson(change));
  out << document.dump(2) << "\n";
}

void WriteDiffCsv(const DiffView& diff, std::ostream& out) {
  if (diff.header) WriteCsvRecord(out, {{"setting"}, {"before"}, {"after"}, {"change"}});
  for (const Change& change : diff.changes)
    WriteCsvRecord(out, {{change.setting, true},
                         {PlainSide(change.before), true},
                         {PlainSide(change.after), true},
                         {ChangeKindName(change.kind)}});
}

int RunDiff(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<Requirements> requirements;
  if (!ReadRequirements(options, requirements, err)) return 2;
  const DateTime now = Now();
  std::optional<Side> old = ReadSide(options.paths[0], now, err);
  std::optional<Side> fresh = ReadSide(options.paths[1], now, err);
  if (!old || !fresh) return 2;

  DiffView diff{std::move(*old), std::move(*fresh), {}, !options.noHeader};
  diff.changes = CompareModels(diff.old.model, diff.fresh.model, options.tolerances);
  if (requirements) {
    std::vector<Change> verdicts =
        CompareVerdicts(Judge(requirements->rules, diff.old.model, requirements->language),
                        Judge(requirements->rules, diff.fresh.model, requirements->language));
    diff.changes.insert(diff.changes.end(), verdicts.begin(), verdicts.end());
  }
  if (!WriteOutput(options.form->lineEnds, options.output, out, err,
                   [&](std::ostream& to) { options.form->diff(diff, to); }))
    return 2;
  return diff.changes.empty() ? 0 : 1;
}

}  // namespace dumpconfig
