// The adapter's key under the display class: its driver's date, version and provider.
#pragma once

#include "inventory/common/read.h"
#include "inventory/gpus/gpus.h"

namespace inventory {

// Matched by the PCI ids the installed driver was chosen for (MatchingDeviceId), the most
// specific match winning; failing that, by the device instance whose GPU LUID is the adapter's.
Read<GpuDriverKey> ReadDriverKey(const Gpu& gpu);

}  // namespace inventory
