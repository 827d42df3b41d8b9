#include "tools/dumpconfig/fleet/diff.h"

#include <memory>
#include <sstream>

#include "tools/dumpconfig/fleet/changes.h"
#include "tools/dumpconfig/fleet/csv.h"
#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/fleet/fleet_reader.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/rules/language.h"
#include "tools/dumpconfig/text/text.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

using Json = nlohmann::ordered_json;

struct Side {
  std::string path;  // the report's file
  Model model;
};

// The one report of OLD or NEW: the file itself, or the newest report in the folder, which must
// hold one machine's reports. Every file passed over on the way is named on `err`.
std::optional<Side> ReadSide(const std::string& given, DateTime now, std::ostream& err) {
  std::optional<Side> side;
  std::size_t hosts = 0;
  const FleetRead read =
      ReadFleet({given}, FleetPlan{now, false, std::nullopt}, [&](std::size_t slot, const Model& model, const std::string& path) {
        hosts = slot + 1;
        if (slot == 0) side = Side{path, model};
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

void WriteDiffText(const Side& old, const Side& now, const std::vector<Change>& changes, std::ostream& out) {
  for (const Side* side : {&old, &now})
    out << (side == &old ? "Old: " : "New: ") << Printable(side->path) << " ("
        << Printable(side->model.header.host) << ", " << IsoText(side->model.header.generated) << ")\n";
  if (changes.empty()) {
    out << "\nNo setting and no verdict changed.\n";
    return;
  }
  std::vector<std::vector<std::string>> rows(1, {"Setting", "Change", "Before", "After"});
  for (const Change& change : changes)
    rows.push_back({Printable(change.setting), ChangeKindName(change.kind),
                    Printable(ShownSide(change, change.before)), Printable(ShownSide(change, change.after))});
  out << "\n";
  WriteTable(rows, out);
}

void WriteDiffJson(const Side& old, const Side& now, const std::vector<Change>& changes, std::ostream& out) {
  Json document = {{"old", SideJson(old)}, {"new", SideJson(now)}, {"changes", Json::array()}};
  for (const Change& change : changes) document["changes"].push_back(ChangeJson(change));
  out << document.dump(2) << "\n";
}

void WriteDiffCsv(const std::vector<Change>& changes, bool header, std::ostream& out) {
  if (header) WriteCsvRecord(out, {{"setting"}, {"before"}, {"after"}, {"change"}});
  for (const Change& change : changes)
    WriteCsvRecord(out, {{change.setting, true},
                         {PlainSide(change.before), true},
                         {PlainSide(change.after), true},
                         {ChangeKindName(change.kind)}});
}

}  // namespace

int RunDiff(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<RulesFile> rules;
  if (!options.requirements.empty()) {
    std::string error;
    rules = ReadRules(options.requirements, error);
    if (!rules) {
      err << "dumpconfig: " << error << "\n";
      return 2;
    }
  }
  const DateTime now = Now();
  const std::optional<Side> old = ReadSide(options.paths[0], now, err);
  const std::optional<Side> fresh = ReadSide(options.paths[1], now, err);
  if (!old || !fresh) return 2;

  std::vector<Change> changes = CompareModels(old->model, fresh->model, options.tolerances);
  if (rules) {
    std::string language = options.language.empty() ? UserLanguage() : options.language;
    if (language.empty()) language = "en_US";
    std::vector<Change> verdicts =
        CompareVerdicts(Judge(*rules, old->model, language), Judge(*rules, fresh->model, language));
    changes.insert(changes.end(), verdicts.begin(), verdicts.end());
  }

  std::ostringstream buffered;
  std::ostream& target = options.output.empty() ? out : buffered;
  if (options.format == "csv") {
    if (options.output.empty()) KeepLineEnds();
    WriteDiffCsv(changes, !options.noHeader, target);
  } else if (options.format == "json") {
    WriteDiffJson(*old, *fresh, changes, target);
  } else {
    WriteDiffText(*old, *fresh, changes, target);
  }
  target.flush();
  if (!options.output.empty() && !WriteReportFile(options.output, buffered.str(), err)) return 2;
  return changes.empty() ? 0 : 1;
}

}  // namespace dumpconfig
