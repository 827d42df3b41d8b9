#include "tools/dumpconfig/command/run.h"

#include <chrono>
#include <sstream>

#include "QORDumpConfig.h"
#include "tools/dumpconfig/cli/list_file.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/fleet/fleet_writers.h"
#include "tools/dumpconfig/fleet/host_name.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/rules/language.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/text_encoding.h"
#include "tools/dumpconfig/writers/writers.h"

namespace dumpconfig {

namespace {

DateTime Now() {
  using namespace std::chrono;
  return DateTime{duration_cast<seconds>(system_clock::now().time_since_epoch()).count()};
}

}  // namespace

int RunReport(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<RulesFile> rules;
  if (!options.requirements.empty()) {
    std::string error;
    rules = ReadRules(options.requirements, error);
    if (!rules) {
      err << "dumpconfig: " << error << "\n";
      return 2;
    }
  }

  GpuList gpuList;
  if (!options.gpuList.empty()) {
    std::string text;
    std::string error = ReadListFile("--gpu-list", options.gpuList, text);
    if (error.empty()) error = ParseGpuList(text, options.gpuList, gpuList);
    if (!error.empty()) {
      err << "dumpconfig: " << error << "\n";
      return 2;
    }
  }

  QORDumpConfig config;
  GatherPlan plan{options.skip, options.environment, options.probes,
                  rules ? FilesNamed(*rules) : std::vector<Probe>()};
  plan.gpuLevels = options.gpuLevels || (rules && NamesDriverContextSetting(*rules));
  plan.gpuList = options.gpuList.empty() ? nullptr : &gpuList;
  const Model model = Gather(config, plan, HostName(config), Now());
  std::optional<Judgement> judgement;
  if (rules) {
    std::string language = options.language.empty() ? UserLanguage() : options.language;
    judgement = Judge(*rules, model, language.empty() ? "en_US" : language);
  }

  const Judgement* verdicts = judgement ? &*judgement : nullptr;
  // Straight to stdout; to a file whole or not at all.
  std::ostringstream buffered;
  std::ostream& report = options.output.empty() ? out : buffered;
  if (options.output.empty() && (options.format == "csv" || options.format == "prometheus")) KeepLineEnds();
  if (options.format == "flat") {
    WriteFlat(model, report);
  } else if (options.format == "json") {
    WriteJson(model, verdicts, report);
  } else if (options.format == "csv") {
    if (!options.noHeader) WriteCsvHeader(rules ? &*rules : nullptr, report);
    WriteCsvRow(model, verdicts, report);
  } else if (options.format == "prometheus") {
    WritePrometheus(model, verdicts, report);
  } else {
    WriteText(model, verdicts, report);
  }
  report.flush();
  if (!options.output.empty() &&
      !WriteReportFile(OutputPath(options.output, model.header.host), buffered.str(), err))
    return 2;

  int exitCode = 0;
  for (const Check& check : kChecks) {
    if (options.failOn.count(check.name) == 0) continue;
    const CheckOutcome outcome = check.judge(model.Section(check.section));
    if (outcome.passed) continue;
    err << "dumpconfig: check " << check.name << " failed: found " << Printable(outcome.found)
        << "; required " << Printable(outcome.required) << "\n";
    exitCode = 1;
  }
  if (judgement)
    for (const Verdict& verdict : judgement->verdicts) {
      if (verdict.outcome == Outcome::Pass) continue;
      err << "dumpconfig: requirement " << verdict.rule->settingName << " " << OperatorName(verdict.rule->op)
          << " " << Printable(verdict.rule->operandText) << " failed: "
          << (IsAbsent(verdict.found.value) ? "not reported: " + verdict.found.remark
                                            : "found " + Printable(Plain(verdict.found.value)))
          << "\n";
      exitCode = 1;
    }
  return exitCode;
}

}  // namespace dumpconfig
