// The video device map, the adapter's hardware texts and the display driver's service key, as
// the snapshot reads them.
#include "QORDumpConfig.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  sim::Workstation machine;
  // The device path: any bytes, or the adapter's own with something after it.
  switch (input.Number<int>(0, 2)) {
    case 1:
      machine.registry().SetValue(HKEY_LOCAL_MACHINE, fuzz::kDeviceMap, u"\\Device\\Video0",
                                  input.Number<DWORD>(0, 11), input.Bytes(1200));
      break;
    case 2: {
      sim::Bytes path = sim::Utf16Bytes(std::u16string(u"\\Registry\\Machine\\") + fuzz::kAdapterKey, false);
      sim::Bytes tail = input.Bytes(600);
      path.insert(path.end(), tail.begin(), tail.end());
      machine.registry().SetValue(HKEY_LOCAL_MACHINE, fuzz::kDeviceMap, u"\\Device\\Video0", REG_SZ, path);
      break;
    }
    default:
      break;
  }
  for (const char16_t* name :
       {u"HardwareInformation.AdapterString", u"HardwareInformation.BiosString",
        u"HardwareInformation.ChipType", u"HardwareInformation.DacType", u"HardwareInformation.MemorySize"})
    input.Value(machine, fuzz::kAdapterKey, name, 600);
  input.Value(machine, fuzz::kServiceKey, u"ImagePath", 600);
  if (input.Take()) {
    machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, fuzz::kServiceKey);
    machine.registry().SetValue(HKEY_LOCAL_MACHINE, fuzz::kFallbackServiceKey, u"ImagePath",
                                input.Number<DWORD>(0, 11), input.Bytes(600));
  }

  QORDumpConfig config;
  config.GetDriverDLL();
  config.GetDriverDate();
  fuzz::ExpectNothingOpen(machine);
  return 0;
}
