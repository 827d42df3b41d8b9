// The processor beyond the module's count: its physical cores and logical processors across
// every processor group, and the vendor of the first processor.
#pragma once

#include <cstdint>
#include <string>

#include "inventory/common/read.h"

namespace inventory {

struct ProcessorCores {
  std::uint32_t physical = 0;  // cores
  std::uint32_t logical = 0;   // logical processors: a core with two threads counts two
};

// From the system's core records (GetLogicalProcessorInformationEx), or where that cannot be
// asked from the older list of the process's own processor group.
Read<ProcessorCores> ReadProcessorCores();

// "GenuineIntel", "AuthenticAMD": as the first processor's registry key names it.
Read<std::u16string> ReadProcessorVendor();

}  // namespace inventory
