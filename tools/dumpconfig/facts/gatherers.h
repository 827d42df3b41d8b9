// The gathering of each section, as the declared table (facts.h) names it. Each is defined in the
// gathering's room (gather/gather_*.cpp) and asks its context (gather/gather.h) only for what its
// section declares it needs.
#pragma once

#include "tools/dumpconfig/facts/facts.h"

namespace dumpconfig {

void GatherMemory(GatherContext& context, SectionValues& memory);
void GatherProcessor(GatherContext& context, SectionValues& processor);
void GatherSystem(GatherContext& context, SectionValues& system);
void GatherDisplay(GatherContext& context, SectionValues& display);
void GatherVideoAdapter(GatherContext& context, SectionValues& adapter);
void GatherDisplayDriver(GatherContext& context, SectionValues& driver);
// The GPUs family; the levels only when the plan asks for them.
void GatherGpus(GatherContext& context, SectionValues& gpus);
void GatherOpenGL(GatherContext& context, SectionValues& opengl);
void GatherRuntimeDlls(GatherContext& context, SectionValues& dlls);
void GatherNetwork(GatherContext& context, SectionValues& network);
void GatherEnvironment(GatherContext& context, SectionValues& environment);
// Inventory: drives, firmware, TPM.
void GatherDrives(GatherContext& context, SectionValues& drives);
void GatherFirmware(GatherContext& context, SectionValues& firmware);
void GatherTpm(GatherContext& context, SectionValues& tpm);
// Reports nothing when no file was named to probe.
void GatherProbes(GatherContext& context, SectionValues& probes);
// The files found by the sections before, and the others named, each described once.
void GatherFiles(GatherContext& context, SectionValues& file);

// From the inventory: the OS release, the monitors, the runtimes and a pending reboot.
void GatherOsRelease(GatherContext& context, SectionValues& os);
void GatherMonitors(GatherContext& context, SectionValues& monitors);
void GatherRuntimes(GatherContext& context, SectionValues& runtimes);
void GatherReboot(GatherContext& context, SectionValues& reboot);

}  // namespace dumpconfig
