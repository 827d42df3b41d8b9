// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <iostream>

#include "QORDumpConfig.h"
#include "report.h"

int main() {
  QORDumpConfig config;
  dumpconfig::PrintMemory(config, std::cout);
  dumpconfig::PrintProcessor(config, std::cout);
  dumpconfig::PrintRuntimeDlls(config, std::cout);
  dumpconfig::PrintNetwork(config, std::cout);
  return 0;
}
