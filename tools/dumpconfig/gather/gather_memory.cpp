#include <cmath>
#include <cstdlib>

#include "QORSystemInfo.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

namespace {
constexpr double kMebibyte = 1048576.0;

// A figure in MiB: the module's text ("  8192.000", "134217728.000 Mo") gives it to a thousandth,
// which is some hundred bytes off. The exact count of bytes it was made from gives it exactly
// (a count below 2^53 divided by 2^20 is a double without rounding), so that no form derived from
// it, the bytes of the metrics above all, carries the rounding of the text. The count is taken
// only when it is the module's figure, its text within half a thousandth.
Reading Mebibytes(const QORUnicodeString& text, std::optional<long long> exactBytes) {
  const double rounded = std::strtod(text.ConvertToChar(), nullptr);
  if (exactBytes && *exactBytes >= 0 && *exactBytes < (1LL << 53)) {
    const double exact = static_cast<double>(*exactBytes) / kMebibyte;
    if (std::fabs(exact - rounded) <= 0.0005 * (1 + 1e-9)) return Reading{exact, ""};
  }
  return Reading{rounded, ""};
}
}  // namespace

void GatherMemory(GatherContext& context, SectionValues& memory) {
  QORDumpConfig& config = context.Module();
  unsigned long long found = 0;
  unsigned long long required = 0;
  const int verdict = config.IsMemoryOK(&found, &required);
  // The physical memory's bytes are the check's; those of the address space and the paging file
  // are the system's totals now, taken where they are still the module's figures.
  long long virtualBytes = 0, pagingBytes = 0;
  const bool totals =
      QORGetMemoryInfo(nullptr, &virtualBytes, &pagingBytes, nullptr, nullptr, nullptr, nullptr) == 0;
  auto exact = [totals](long long bytes) { return totals ? std::optional<long long>(bytes) : std::nullopt; };
  memory.Fact("physical_mib") = Mebibytes(config.GetPhysicalMemory(), static_cast<long long>(found));
  memory.Fact("virtual_mib") = Mebibytes(config.GetVirtualMemory(), exact(virtualBytes));
  memory.Fact("paging_mib") = Mebibytes(config.GetPaging(), exact(pagingBytes));
  memory.Fact("check") = StatusReading(QORMemoryCheck::Statuses, verdict);
  memory.Fact("found_bytes") = ByteCount(found);
  memory.Fact("required_bytes") = ByteCount(required);
}

}  // namespace dumpconfig
