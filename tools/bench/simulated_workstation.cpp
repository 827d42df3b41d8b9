// The machine the native bench program runs over: a workstation with a video adapter and its
// driver, the five reference DLLs, two network adapters and OpenGL, so that every timed member
// walks its full path as it would on a real machine.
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
    AddVideoAdapter();
    AddReferenceDlls();
    AddNetworkAdapters();
  }

  void AddVideoAdapter() {
    registry().SetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO", u"\\Device\\Video0",
                         u"\\Registry\\Machine\\System\\CurrentControlSet\\Services\\simgpu\\Device0");
    const char16_t* adapter = u"System\\CurrentControlSet\\Services\\simgpu\\Device0";
    for (auto [name, text] : {std::pair{u"HardwareInformation.AdapterString", u"Simulated GPU 3000"},
                              std::pair{u"HardwareInformation.BiosString", u"Version 86.4.2"},
                              std::pair{u"HardwareInformation.ChipType", u"SimChip"},
                              std::pair{u"HardwareInformation.DacType", u"Integrated RAMDAC"}})
      registry().SetValue(HKEY_LOCAL_MACHINE, adapter, name, REG_BINARY, sim::Utf16Bytes(text));
    registry().SetValue(HKEY_LOCAL_MACHINE, adapter, u"HardwareInformation.MemorySize", REG_BINARY,
                        sim::DwordBytes(256u << 20));
    registry().SetString(HKEY_LOCAL_MACHINE, u"System\\CurrentControlSet\\Services\\simgpu", u"ImagePath",
                         u"System32\\DRIVERS\\simgpu.sys");
    sim::File driver;
    driver.lastWriteTime = 1700000000;
    driver.version =
        sim::VersionResource::Make(31, 0, 15, 3734, 0x0409, 0x04B0, u"31.0.15.3734", u"31.0.15.3734");
    files().Add(u"C:\\windows\\system32\\DRIVERS\\simgpu.sys", driver);
  }

  // Four with version resources, one found by its file time only.
  void AddReferenceDlls() {
    struct Dll {
      const char16_t* name;
      WORD a, b, c, d;
    };
    for (const Dll& dll : {Dll{u"mfc42u.dll", 6, 6, 8064, 0}, Dll{u"msvcp60.dll", 7, 0, 19041, 1},
                           Dll{u"msvcrt.dll", 7, 0, 19041, 3636}, Dll{u"oleaut32.dll", 10, 0, 19041, 3930}}) {
      sim::File file;
      file.lastWriteTime = 1600000000;
      file.version = sim::VersionResource::Make(dll.a, dll.b, dll.c, dll.d);
      files().Add(dll.name, file);
    }
    files().Add(u"psapi.dll", sim::File{1600000000, 16384, {}});
  }

  void AddNetworkAdapters() {
    const char16_t* cards = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";
    struct Card {
      const char16_t* key;
      const char16_t* description;
      const char16_t* service;
      sim::Bytes address;
    };
    for (const Card& card : {Card{u"2",
                                  u"Simulated Gigabit Network Connection",
                                  u"{4D36E972-0001}",
                                  {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}},
                             Card{u"3",
                                  u"Simulated Wireless Adapter",
                                  u"{4D36E972-0002}",
                                  {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5F}}}) {
      std::u16string key = std::u16string(cards) + u"\\" + card.key;
      registry().SetString(HKEY_LOCAL_MACHINE, key, u"Description", card.description);
      registry().SetString(HKEY_LOCAL_MACHINE, key, u"ServiceName", card.service);
      network().AddDevice(card.service).currentAddress = card.address;
    }
  }
};

// Current for the whole run: constructed before main, destroyed after it.
Workstation g_workstation;

}  // namespace
