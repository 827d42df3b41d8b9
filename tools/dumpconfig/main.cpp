// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "report.h"

int main(int argc, char** argv) {
  std::vector<std::string> probes;
  for (int at = 1; at < argc; ++at) {
    if (std::strcmp(argv[at], "--probe") == 0 && at + 1 < argc) {
      probes.push_back(argv[++at]);
    } else {
      std::cerr << "dumpconfig: unknown or incomplete option '" << argv[at]
                << "' (usage: dumpconfig [--probe FILE]...)\n";
      return 2;
    }
  }

  QORDumpConfig config;
  dumpconfig::PrintMemory(config, std::cout);
  dumpconfig::PrintProcessor(config, std::cout);
  dumpconfig::PrintDisplay(config, std::cout);
  dumpconfig::PrintRuntimeDlls(config, std::cout);
  for (const auto& file : probes) dumpconfig::PrintProbe(config, file, std::cout);
  return 0;
}
