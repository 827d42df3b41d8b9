#include "report.h"

namespace dumpconfig {

void PrintProcessor(QORDumpConfig& config, std::ostream& out) {
  out << "Processor\n"
      << "  Clock speed          " << config.GetClockSpeed() << " MHz\n";
}

}  // namespace dumpconfig
