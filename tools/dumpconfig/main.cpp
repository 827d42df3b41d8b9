// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <cstdio>
#include <iostream>

#include "QORDumpConfig.h"
#include "options.h"
#include "sections.h"

int main(int argc, char** argv) {
  // The report goes out in a few large writes: on a console or a character device stdout is
  // unbuffered, which would make every character a write of its own.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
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
