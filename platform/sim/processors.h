// The simulated machine's processor cores, as GetLogicalProcessorInformationEx and the older
// GetLogicalProcessorInformation describe them.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/sim/text.h"
#include "platform/sim/win32/system.h"

namespace sim {

struct Core {
  WORD group = 0;
  std::uint64_t mask = 0;  // its logical processors within the group
};

struct Processors {
  Processors();  // four cores of two threads each, in group 0

  std::vector<Core> cores;
  // The records GetLogicalProcessorInformationEx answers, in place of the cores' own: any bytes,
  // for a damaged answer.
  std::optional<Bytes> records;

  // The cores as records of the core relation, each Size bytes long with its one group.
  Bytes Records() const;
  // The older list: the cores of group 0, one fixed-size record each.
  Bytes Masks() const;
};

}  // namespace sim
