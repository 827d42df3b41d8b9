#include <cstdlib>

#include "sections.h"

namespace dumpconfig {

namespace {
// The module's text of a figure, and the same figure as a number of MiB for the document.
void Mebibytes(Report& report, const std::string& key, const std::string& label, const QORUnicodeString& text,
               const std::string& unit) {
  report.Field(key, label, std::strtod(text.ConvertToChar(), nullptr), Text(text) + unit);
}
}  // namespace

void AddMemory(QORDumpConfig& config, Report& report) {
  unsigned long long found = 0;
  unsigned long long required = 0;
  int verdict = config.IsMemoryOK(&found, &required);
  report.Section("memory", "Memory");
  Mebibytes(report, "physical_mib", "Physical memory", config.GetPhysicalMemory(), " MiB");
  Mebibytes(report, "virtual_mib", "Virtual memory", config.GetVirtualMemory(), "");
  Mebibytes(report, "paging_mib", "Paging file", config.GetPaging(), "");
  report.Status("check", "Memory check", verdict,
                verdict == 0 ? "enough physical memory" : "too little physical memory");
  report.Field("found_bytes", "Found", found, std::to_string(found) + " bytes");
  report.Field("required_bytes", "Required", required, std::to_string(required) + " bytes");
  report.Check("memory", verdict == 0);
}

}  // namespace dumpconfig
