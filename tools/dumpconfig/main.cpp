// dumpconfig: the administrator's report of the machine, through the QORDumpConfig module.
#include <iostream>

#include "options.h"
#include "run.h"

int main(int argc, char** argv) {
  dumpconfig::Options options;
  if (auto exitCode = dumpconfig::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *exitCode;

  return dumpconfig::RunReport(options, std::cout, std::cerr);
}
