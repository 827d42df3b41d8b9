#include "platform/sim/display.h"

#include "platform/sim/win32/gdi.h"

namespace sim {

// A 1920 x 1080 true-colour screen at 60 Hz.
Display::Display()
    : caps{{HORZRES, 1920}, {VERTRES, 1080}, {VREFRESH, 60}, {PLANES, 1},
           {BITSPIXEL, 32}, {NUMCOLORS, -1}, {COLORRES, 24}} {}

}  // namespace sim
