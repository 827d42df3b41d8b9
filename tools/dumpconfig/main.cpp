// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <iostream>

#include "QORDumpConfig.h"
#include "options.h"
#include "sections.h"

int main(int argc, char** argv) {
  dumpconfig::Options options;
  if (auto exitCode = dumpconfig::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *exitCode;

  QORDumpConfig config;
  dumpconfig::Report report;
  dumpconfig::AddMemory(config, report);
  dumpconfig::AddProcessor(config, report);
  dumpconfig::AddSystem(config, report);
  dumpconfig::AddDisplay(config, report);
  dumpconfig::AddOpenGL(config, report);
  dumpconfig::AddRuntimeDlls(config, report);
  dumpconfig::AddNetwork(config, report);
  dumpconfig::AddEnvironment(report, options.environment);
  dumpconfig::AddProbes(config, report, options.probes);

  if (options.json) {
    report.WriteJson(std::cout);
  } else {
    report.WriteText(std::cout);
  }
  for (const auto& check : options.failOn)
    if (!report.Passed(check)) return 1;
  return 0;
}
