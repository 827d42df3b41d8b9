#include "message_queue.h"

#include "platform/win32.h"
#ifndef _WIN32
#include "platform/sim/machine.h"
#endif

namespace bench {

void DrainMessages() {
#ifdef _WIN32
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
#else
  // The simulated machine keeps the queue and every window it ever destroyed.
  sim::Machine& machine = sim::Machine::Current();
  machine.windowing().posted.clear();
  machine.windowing().destroyed.clear();
  machine.opengl().viewports.clear();
#endif
}

}  // namespace bench
