#include "tools/dumpconfig/command/run.h"

#include "QORDumpConfig.h"
#include "tools/dumpconfig/facts/checks.h"
#include "tools/dumpconfig/facts/shown.h"
#include "tools/dumpconfig/fleet/host_name.h"
#include "tools/dumpconfig/fleet/output.h"
#include "tools/dumpconfig/fleet/requirements.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/rules/rules.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

int RunReport(const Options& options, std::ostream& out, std::ostream& err) {
  std::optional<Requirements> requirements;
  if (!ReadRequirements(options, requirements, err)) return 2;

  QORDumpConfig config;
  const GatherPlan plan{options.skip, options.environment, options.probes,
                        requirements ? FilesNamed(requirements->rules) : std::vector<Probe>()};
  const Model model = Gather(config, plan, HostName(config), Now());
  std::optional<Judgement> judgement;
  if (requirements) judgement = Judge(requirements->rules, model, requirements->language);

  const MachineReport report{model, requirements ? &requirements->rules : nullptr,
                             judgement ? &*judgement : nullptr, !options.noHeader};
  const std::string path = options.output.empty() ? "" : OutputPath(options.output, model.header.host);
  if (!WriteOutput(options.form->lineEnds, path, out, err,
                   [&](std::ostream& to) { options.form->machine(report, to); }))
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
