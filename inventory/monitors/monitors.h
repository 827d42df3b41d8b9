// Every display monitor of the desktop: where it lies, its resolution and refresh rate, and the
// DPI and scale factor Windows gives it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inventory/common/read.h"

namespace inventory {

// A monitor's place as the desktop lays it out.
struct MonitorPlace {
  std::u16string device;  // "\\.\DISPLAY1"
  bool primary = false;
  std::int32_t left = 0;  // of the desktop's top left corner
  std::int32_t top = 0;
  std::uint32_t width = 0;  // pixels
  std::uint32_t height = 0;
};

struct Monitor {
  Read<MonitorPlace> place;
  Read<std::uint32_t> refreshHz;     // missing when the mode names the hardware's default rate
  Read<std::uint32_t> dpi;           // the monitor's own where the system says, else the system's
  Read<std::uint32_t> scalePercent;  // the DPI against 96: 144 is 150 %
};

Read<std::vector<Monitor>> ReadMonitors();

}  // namespace inventory
