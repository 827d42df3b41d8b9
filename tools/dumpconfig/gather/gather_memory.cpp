#include <cstdlib>
#include <limits>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {
// The module's text of a figure in MiB ("  8192.000", "134217728.000 Mo") as its number.
Reading Mebibytes(const QORUnicodeString& text) {
  return Reading{std::strtod(text.ConvertToChar(), nullptr), ""};
}

Reading Bytes(unsigned long long bytes) {
  if (bytes > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
    return Reading{Absent{}, "unknown (more than the figure can hold)"};
  return Reading{static_cast<std::int64_t>(bytes), ""};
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
  memory.Fact("found_bytes") = Bytes(found);
  memory.Fact("required_bytes") = Bytes(required);
}

}  // namespace dumpconfig
