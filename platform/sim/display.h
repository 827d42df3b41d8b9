// The simulated screen: what GetDeviceCaps answers for each index, and the DCs handed out.
#pragma once

#include <map>

#include "platform/sim/win32/types.h"

namespace sim {

struct Display {
  Display();
  std::map<int, int> caps;           // index -> value; an index not listed answers 0
  std::map<HDC, HWND> heldContexts;  // each DC handed out and the window it belongs to
};

}  // namespace sim
