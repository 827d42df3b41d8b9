#include <cstdlib>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {
// The module's text of a figure in MiB ("  8192.000", "134217728.000 Mo") as its number.
Reading Mebibytes(const QORUnicodeString& text) {
  return Reading{std::strtod(text.ConvertToChar(), nullptr), ""};
}
}  // namespace

void GatherMemory(GatherContext& context, SectionValues& memory) {
  QORDumpConfig& config = context.Module();
  unsigned long long found = 0;
  unsigned long long required = 0;
  const int verdict = config.IsMemoryOK(&found, &required);
  memory.Fact("physical_mib") = Mebibytes(config.GetPhysicalMemory());
  memory.Fact("virtual_mib") = Mebibytes(config.GetVirtualMemory());
  memory.Fact("paging_mib") = Mebibytes(config.GetPaging());
  memory.Fact("check") = StatusReading(QORMemoryCheck::Statuses, verdict);
  memory.Fact("found_bytes") = ByteCount(found);
  memory.Fact("required_bytes") = ByteCount(required);
}

}  // namespace dumpconfig
