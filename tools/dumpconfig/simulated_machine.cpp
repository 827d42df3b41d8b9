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
    AddNetworkCard(u"1", u"Simulated Loopback", u"{00000001-0000-0000-0000-000000000000}", {});
    AddNetworkCard(u"2", u"Simulated Ethernet Adapter", u"{00000002-0000-0000-0000-000000000000}",
                   {0x02, 0x00, 0x5E, 0x10, 0xAB, 0xCD});
  }

  // A card of the network-cards key and its driver, which answers the address query with `address`.
  void AddNetworkCard(std::u16string_view subkey, std::u16string_view description,
                      std::u16string_view service, sim::Bytes address) {
    std::u16string key =
        u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\" + std::u16string(subkey);
    registry().SetString(HKEY_LOCAL_MACHINE, key, u"Description", description);
    registry().SetString(HKEY_LOCAL_MACHINE, key, u"ServiceName", service);
    network().AddDevice(service, sim::AdapterDevice{0, 0, std::move(address)});
  }
};

// Current for the whole run: constructed before main, destroyed after it.
Workstation g_workstation;

}  // namespace
#endif
