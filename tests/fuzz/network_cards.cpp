// The network cards of the registry, their service names and their drivers' answers to the
// address query, as the adapter enumeration reads them.
#include <string>

#include "QORDumpConfig.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  if (input.Take()) {
    machine.RemoveNetworkCards();
    for (int card = input.Number<int>(0, 4); card > 0; --card) {
      std::u16string key = std::u16string(fuzz::kNetworkCards) + u"\\" + sim::Widen(input.Text(8));
      machine.registry().CreateKey(HKEY_LOCAL_MACHINE, key);
      input.Value(machine, key.c_str(), u"Description", 1100);
      // A service name of any bytes, or one that names a driver, which answers with any bytes.
      const std::u16string service = u"svc" + sim::Widen(std::to_string(card));
      if (input.Take()) {
        input.Value(machine, key.c_str(), u"ServiceName", 1100);
      } else {
        machine.registry().SetString(HKEY_LOCAL_MACHINE, key, u"ServiceName", service);
      }
      sim::AdapterDevice device;
      if (input.Take()) device.openError = input.Number<DWORD>(1, 2000);
      if (input.Take()) device.queryError = input.Number<DWORD>(1, 2000);
      device.currentAddress = input.Bytes(4200);
      machine.network().AddDevice(service, device);
    }
  }
  if (input.Take()) {
    sim::OsVersion& version = machine.system().reportedVersion;
    version.platform = input.Number<DWORD>(0, 3);
    version.major = input.Number<DWORD>(0, 11);
  }

  QORDumpConfig config;
  int status = 0;
  QORRawCollint unused(0);
  QORListValQORUnicodeString addresses, descriptions;
  config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
  QORUnicodeString first;
  config.CheckNetworkAdapter(status, first);
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
