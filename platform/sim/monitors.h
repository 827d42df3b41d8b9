// The simulated machine's display monitors: their place on the desktop, their current mode and
// their DPI, as EnumDisplayMonitors, GetMonitorInfoW, EnumDisplaySettingsW and the DPI calls give
// them.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/win32/monitors.h"

namespace sim {

struct SimulatedMonitor {
  std::u16string device;  // "\\.\DISPLAY1"; longer than CCHDEVICENAME - 1 units is cut, unterminated
  RECT rect{};
  bool primary = false;
  DWORD refreshHz = 60;  // the current mode's; 0 or 1: the hardware's default
  bool hasMode = true;   // false: EnumDisplaySettingsW knows no mode of the device
  UINT dpi = 96;         // what GetDpiForMonitor answers
};

struct Monitors {
  Monitors();  // one primary 1920 x 1080 monitor at 60 Hz and 96 DPI

  std::vector<SimulatedMonitor> list;
  UINT systemDpi = 96;  // what GetDpiForSystem answers
  // The thread's DPI awareness: unaware, a thread is shown 96 DPI for every monitor. V2 is known
  // from Windows 10 1703; false: SetThreadDpiAwarenessContext refuses it, as 1607 does.
  DPI_AWARENESS_CONTEXT threadAwareness = DPI_AWARENESS_CONTEXT_UNAWARE;
  bool knowsV2 = true;
  // The handle of the monitor at `index` of the list, and back; -1 for a handle of none.
  static HMONITOR Handle(std::size_t index);
  int Index(HMONITOR monitor) const;
};

}  // namespace sim
