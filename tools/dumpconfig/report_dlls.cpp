#include "report.h"

namespace dumpconfig {

void PrintRuntimeDlls(QORDumpConfig& config, std::ostream& out) {
  out << "Runtime DLLs\n"
      << "  Reference DLLs       " << config.GetNbDLL() << "\n";
}

}  // namespace dumpconfig
