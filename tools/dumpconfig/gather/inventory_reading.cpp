#include "tools/dumpconfig/gather/inventory_reading.h"

#include <cstdint>
#include <limits>

namespace dumpconfig {

Reading ByteCount(unsigned long long bytes) {
  if (bytes > static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max()))
    return Reading{Absent{}, "unknown (more than the figure can hold)"};
  return Reading{static_cast<std::int64_t>(bytes), ""};
}

}  // namespace dumpconfig
