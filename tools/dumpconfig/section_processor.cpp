#include <cstdlib>
#include <cstring>

#include "sections.h"

namespace dumpconfig {

namespace {
// The count closes the module's description: "...  ( x N)".
int ProcessorCount(const std::string& description) {
  std::size_t at = description.rfind("( x ");
  return at == std::string::npos ? 0 : std::atoi(description.c_str() + at + 4);
}

std::string Meaning(int verdict) {
  switch (verdict) {
    case 0:
      return "matches the reference";
    case -2:
      return "vendor unknown";
    default:
      return "not the reference processor";
  }
}
}  // namespace

void AddProcessor(QORDumpConfig& config, Report& report) {
  // One byte of each buffer is never offered, so both stay terminated.
  char found[256] = {};
  char reference[64] = {};
  int verdict = config.IsProcessorOK(found, sizeof(found) - 1, reference, sizeof(reference) - 1);
  std::string description = Text(config.GetProcessorAndNb());

  report.Section("processor", "Processor");
  report.Field("description", "Description", description);
  report.Field("count", "Processors", ProcessorCount(description));
  report.Field("clock_mhz", "Clock speed", config.GetClockSpeed(),
               std::to_string(config.GetClockSpeed()) + " MHz");
  report.Status("check", "Processor check", verdict, Meaning(verdict));
  report.Field("reference", "Reference", Latin1ToUtf8(reference));
  std::string foundText = Latin1ToUtf8(found);
  report.Field("found", "Found", foundText, foundText.empty() ? "(not described)" : "");
  report.Check("processor", verdict == 0);
}

}  // namespace dumpconfig
