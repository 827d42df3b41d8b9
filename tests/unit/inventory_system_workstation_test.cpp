// The simulated workstation that native dumpconfig reports on answers every system family whole.
#include "inventory/monitors/monitors.h"
#include "inventory/os_release/os_release.h"
#include "inventory/processor/processor.h"
#include "inventory/reboot/reboot.h"
#include "inventory/runtimes/runtimes.h"
#include "inventory_facts.h"
#include "platform/sim/workstation.h"

namespace {

using inventory_test::Shown;

TEST(InventorySystemWorkstation, AnswersEverySystemFamilyWhole) {
  sim::Workstation workstation;
  const inventory::OsRelease release = inventory::ReadOsRelease();
  EXPECT_EQ(Shown(release.version), "10.0.19045.3803");
  EXPECT_EQ(Shown(release.displayVersion), "22H2");
  EXPECT_EQ(Shown(inventory::ReadHostName()), "simhost");
  const inventory::Read<inventory::ProcessorCores> cores = inventory::ReadProcessorCores();
  ASSERT_TRUE(cores.HasValue());
  // As many logical processors as the module counts.
  EXPECT_EQ(cores->logical, workstation.system().info.dwNumberOfProcessors);
  EXPECT_EQ(cores->physical, 4u);
  EXPECT_EQ(Shown(inventory::ReadProcessorVendor()), "GenuineIntel");
  const inventory::Runtimes runtimes = inventory::ReadRuntimes();
  EXPECT_EQ(Shown(runtimes.visualCppX64.version), "14.38.33130.0");
  EXPECT_EQ(Shown(runtimes.visualCppX86.installed), "yes");
  EXPECT_EQ(Shown(runtimes.dotNetFramework.product), "4.8");
  EXPECT_EQ(Shown(runtimes.dotNetRuntimes), "[6.0.25,8.0.1]");
  EXPECT_EQ(Shown(inventory::ReadPendingReboot().pending), "no");
  const inventory::Read<std::vector<inventory::Monitor>> monitors = inventory::ReadMonitors();
  ASSERT_TRUE(monitors.HasValue());
  ASSERT_EQ(monitors->size(), 1u);
  EXPECT_EQ(Shown((*monitors)[0].scalePercent), "100");
  EXPECT_EQ(workstation.ledger().OpenCount(), 0u) << workstation.ledger().Describe();
}

}  // namespace
