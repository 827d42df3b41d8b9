#include <cstdint>
#include <cstdlib>

#include "inventory/processor/processor.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {

// The count closes the module's description: "...  ( x N)".
Reading ProcessorCount(const std::string& description) {
  const std::size_t at = description.rfind("( x ");
  char* end = nullptr;
  const long long count = at == std::string::npos ? 0 : std::strtoll(description.c_str() + at + 4, &end, 10);
  if (count <= 0 || end == nullptr || *end != ')')
    return Reading{Absent{}, "unknown (not in the description)"};
  return Reading{static_cast<std::int64_t>(count), ""};
}

}  // namespace

void GatherProcessor(GatherContext& context, SectionValues& processor) {
  QORDumpConfig& config = context.Module();
  // One byte of each buffer is never offered, so both stay terminated.
  char found[256] = {};
  char reference[64] = {};
  const int verdict = config.IsProcessorOK(found, sizeof(found) - 1, reference, sizeof(reference) - 1);
  const QORUnicodeString description = config.GetProcessorAndNb();
  const unsigned long clock = config.GetClockSpeed();

  processor.Fact("description") = TextReading(description, "unknown (cannot be read)");
  processor.Fact("count") = ProcessorCount(Text(description));
  processor.Fact("clock_mhz") = clock == 0 ? Reading{Absent{}, "unknown (cannot be read)"}
                                           : Reading{static_cast<std::int64_t>(clock), ""};
  processor.Fact("vendor") = FromInventory(inventory::ReadProcessorVendor());
  processor.Fact("check") = StatusReading(QORProcessorCheck::Statuses, verdict);
  processor.Fact("reference") = TextReading(reference, "none (not written by the check)");
  processor.Fact("found") = TextReading(found, "none (the check describes 32-bit Intel processors only)");
  const inventory::Read<inventory::ProcessorCores> cores = inventory::ReadProcessorCores();
  processor.Fact("physical_cores") =
      cores.HasValue() ? Reading{FactValue(cores->physical), ""} : MissingReading(cores.failure);
  processor.Fact("logical_processors") =
      cores.HasValue() ? Reading{FactValue(cores->logical), ""} : MissingReading(cores.failure);
}

}  // namespace dumpconfig
