// On the Linux test bench dumpconfig reports a simulated workstation; the Windows build
// reports the machine it runs on and has nothing here.
#ifndef _WIN32
#include "platform/sim/machine.h"
#include "platform/win32.h"

namespace {

struct Workstation : sim::Machine {
  Workstation() {
    const char16_t* cpu = u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
    registry().SetDword(HKEY_LOCAL_MACHINE, cpu, u"~MHz", 2904);
    registry().SetString(HKEY_LOCAL_MACHINE, cpu, u"VendorIdentifier", u"GenuineIntel");
    registry().SetString(HKEY_LOCAL_MACHINE, cpu, u"Identifier", u"Intel64 Family 6 Model 158 Stepping 10");
    registry().SetString(HKEY_LOCAL_MACHINE, cpu, u"ProcessorNameString",
                         u"Simulated(R) Core(TM) CPU @ 2.90GHz");
  }
};

// Current for the whole run: constructed before main, destroyed after it.
Workstation g_workstation;

}  // namespace
#endif
