// A four-part version as Windows numbers its releases and installers theirs: 10.0.19045.3803.
#pragma once

#include <cstdint>

namespace inventory {

struct VersionNumber {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t build = 0;
  std::uint32_t revision = 0;
};

}  // namespace inventory
