#include "report.h"

namespace dumpconfig {

void PrintMemory(QORDumpConfig& config, std::ostream& out) {
  unsigned long long found = 0;
  unsigned long long required = 0;
  int verdict = config.IsMemoryOK(&found, &required);
  out << "Memory\n"
      << "  Physical memory      " << config.GetPhysicalMemory().ConvertToChar() << " MiB\n"
      << "  Virtual memory       " << config.GetVirtualMemory().ConvertToChar() << "\n"
      << "  Paging file          " << config.GetPaging().ConvertToChar() << "\n"
      << "  Memory check         " << verdict << " (" << (verdict == 0 ? "enough" : "too little")
      << "): found " << found << " bytes, required " << required << " bytes\n";
}

}  // namespace dumpconfig
