#include "tools/dumpconfig/command/run.h"

#include <sstream>

#include "QORDumpConfig.h"
#include "tools/dumpconfig/command/run_event.h"
#include "tools/dumpconfig/cli/list_file.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/host_name.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/fleet/requirements.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {

// A step whose failure it tells in a one-line message: the message goes on to `err` and, with
// --event-log, into the error event.
template <typename Step>
bool Reported(const Options& options, std::ostream& err, Step step) {
  std::ostringstream message;
  const bool done = step(message);
  err << message.str();
  if (!done && options.eventLog) LogNotReportedEvent(MessageOf(message.str()), err);
  return done;
}

}  // namespace

int RunReport(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<Requirements> requirements;
  if (!Reported(options, err, [&](std::ostream& to) { return ReadRequirements(options, requirements, to); }))
    return 2;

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
                  requirements ? FilesNamed(requirements->rules) : std::vector<Probe>()};
  plan.gpuLevels = options.gpuLevels || (requirements && NamesDriverContextSetting(requirements->rules));
  plan.gpuList = options.gpuList.empty() ? nullptr : &gpuList;
  const Model model = Gather(config, plan, HostName(config), Now());
  std::optional<Judgement> judgement;
  if (requirements) judgement = Judge(requirements->rules, model, requirements->language);

  const MachineReport report{model, requirements ? &requirements->rules : nullptr,
                             judgement ? &*judgement : nullptr, !options.noHeader};
  const std::string path =
      options.output.empty() ? "" : OutputPath(options.output, model.header.host, model.header.generated);
  if (!Reported(options, err, [&](std::ostream& to) {
        return MakeNamedFolders(options.output, path, to) &&
               WriteOutput(options.form->lineEnds, path, out, to,
                           [&](std::ostream& written) { options.form->machine(report, written); });
      }))
    return 2;

  // What failed of the checks and rules that decide the run, a line each.
  std::vector<std::string> failures;
  std::vector<std::string> decidedBy;
  for (const Check& check : kChecks) {
    if (options.failOn.count(check.name) == 0) continue;
    decidedBy.push_back(check.name);
    const CheckOutcome outcome = check.judge(model.Section(check.section));
    if (outcome.passed) continue;
    failures.push_back("check " + std::string(check.name) + " failed: found " + Printable(outcome.found) +
                       "; required " + Printable(outcome.required) +
                       (check.caveat != nullptr ? std::string(" (") + check.caveat + ")" : ""));
  }
  if (judgement)
    for (const Verdict& verdict : judgement->verdicts) {
      if (verdict.outcome == Outcome::Pass) continue;
      failures.push_back("requirement " + verdict.rule->settingName + " " + OperatorName(verdict.rule->op) +
                         " " + Printable(verdict.rule->operandText) + " failed: " +
                         (IsAbsent(verdict.found.value) ? "" : "found ") + Printable(FoundText(verdict)));
    }
  for (const std::string& failure : failures) err << "dumpconfig: " << failure << "\n";
  if (options.eventLog) LogRunEvent(decidedBy, requirements ? &requirements->rules : nullptr, failures, err);
  return failures.empty() ? 0 : 1;
}

}  // namespace dumpconfig
