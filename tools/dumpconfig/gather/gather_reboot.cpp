#include "inventory/reboot/reboot.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"

namespace dumpconfig {

void GatherReboot(GatherContext&, SectionValues& reboot) {
  const inventory::PendingReboot read = inventory::ReadPendingReboot();
  SetFacts(reboot, {{"pending", FromInventory(read.pending)},
                    {"component_servicing", FromInventory(read.componentServicing)},
                    {"update_agent", FromInventory(read.updateAgent)},
                    {"file_renames", FromInventory(read.fileRenames)},
                    {"file_rename_count", FromInventory(read.renameCount)}});
}

}  // namespace dumpconfig
