#include "inventory/tpm/tpm.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"

namespace dumpconfig {

void GatherTpm(GatherContext&, SectionValues& tpm) {
  const inventory::Read<inventory::Tpm> read = inventory::ReadTpm();
  if (!read.HasValue()) {
    tpm.Fact("present") = tpm.Fact("version") = MissingReading(read.failure);
    return;
  }
  tpm.Fact("present") = Reading{read->present, ""};
  if (!read->version.HasValue())
    tpm.Fact("version") = MissingReading(read->version.failure);
  else if (std::optional<Version> version = ParseVersion(*read->version))
    tpm.Fact("version") = Reading{*version, ""};
}

}  // namespace dumpconfig
