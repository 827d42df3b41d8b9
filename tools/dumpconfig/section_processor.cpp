#include "sections.h"

namespace dumpconfig {

void AddProcessor(QORDumpConfig& config, Report& report) {
  report.Section("processor", "Processor");
  report.Field("clock_mhz", "Clock speed", config.GetClockSpeed(), std::to_string(config.GetClockSpeed()) + " MHz");
}

}  // namespace dumpconfig
