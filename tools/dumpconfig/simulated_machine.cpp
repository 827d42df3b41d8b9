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

    const char16_t* adapter = u"System\\ControlSet001\\Services\\simvid\\Device0";
    registry().SetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO", u"\\Device\\Video0",
                         u"\\Registry\\Machine\\System\\ControlSet001\\Services\\simvid\\Device0");
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.AdapterString", REG_BINARY,
                        sim::Utf16Bytes(u"Simulated Graphics Adapter"));
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.BiosString", REG_BINARY,
                        sim::Utf16Bytes(u"SimBIOS 1.02"));
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.ChipType", REG_BINARY,
                        sim::Utf16Bytes(u"SIM-9000"));
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.DacType", REG_BINARY,
                        sim::Utf16Bytes(u"Integrated RAMDAC"));
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.MemorySize", REG_BINARY,
                        sim::DwordBytes(256u << 20));
    registry().SetString(HKEY_LOCAL_MACHINE, u"System\\ControlSet001\\Services\\simvid", u"ImagePath",
                         u"System32\\simvid.dll");
    AddDll(u"simvid.dll", sim::VersionResource::Make(10, 0, 19041, 1, 0x0409, 0x04B0, u"10.0.19041.1",
                                                     u"10.0.19041.1 (simulated display driver)"));
    AddDll(u"mfc42u.dll", sim::VersionResource::Make(6, 6, 8064, 0));
    AddDll(u"msvcrt.dll", sim::VersionResource::Make(7, 0, 19041, 546));
    AddDll(u"oleaut32.dll", sim::VersionResource::Make(10, 0, 19041, 1));
    sim::File msvcp60;
    msvcp60.lastWriteTime = 1575158400;  // no version resource: judged by its date
    files().Add(u"msvcp60.dll", msvcp60);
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

  // A DLL of the system directory with its version resource.
  void AddDll(const char16_t* name, sim::VersionResource version) {
    sim::File file;
    file.lastWriteTime = 1575158400;
    file.version = std::move(version);
    files().Add(name, file);
  }
};

// Current for the whole run: constructed before main, destroyed after it.
Workstation g_workstation;

}  // namespace
#endif
