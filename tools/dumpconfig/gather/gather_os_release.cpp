#include "inventory/os_release/os_release.h"
#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/inventory_reading.h"

namespace dumpconfig {

void GatherOsRelease(GatherContext&, SectionValues& os) {
  const inventory::OsRelease release = inventory::ReadOsRelease();
  SetFacts(os, {{"product_name", FromInventory(release.productName)},
                {"edition", FromInventory(release.edition)},
                {"display_version", FromInventory(release.displayVersion)},
                {"build", FromInventory(release.build)},
                {"update_revision", FromInventory(release.updateRevision)},
                {"version", FromInventory(release.version)},
                {"installation_type", FromInventory(release.installationType)}});
}

}  // namespace dumpconfig
