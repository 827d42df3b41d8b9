// What every fuzz target shares: the fuzzer's bytes read as changes to the simulated
// workstation, and the checks after the module ran. Each change is taken only when the input
// asks for it, so the empty input is the whole workstation and every member walks its full path.
#pragma once

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/sim/workstation.h"

namespace fuzz {

constexpr const char16_t* kProcessorKey = u"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr const char16_t* kDeviceMap = u"HARDWARE\\DEVICEMAP\\VIDEO";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
constexpr const char16_t* kServiceKey = u"System\\ControlSet001\\Services\\simvid";
constexpr const char16_t* kFallbackServiceKey = u"System\\ControlSet001\\Services\\nv";
constexpr const char16_t* kNetworkCards = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

class Input {
 public:
  Input(const uint8_t* data, size_t size) : _Provider(data, size) {}

  bool Take() { return _Provider.ConsumeBool(); }
  template <typename T>
  T Number() {
    return _Provider.ConsumeIntegral<T>();
  }
  template <typename T>
  T Number(T least, T most) {
    return _Provider.ConsumeIntegralInRange<T>(least, most);
  }
  // Up to `most` bytes.
  sim::Bytes Bytes(size_t most) { return _Provider.ConsumeBytes<uint8_t>(Number<size_t>(0, most)); }
  std::string Text(size_t most) { return _Provider.ConsumeRandomLengthString(most); }

  // A registry value left as it is, taken away, or replaced by any type and up to `most` bytes.
  void Value(sim::Machine& machine, const char16_t* key, const char16_t* name, size_t most) {
    switch (Number<int>(0, 2)) {
      case 1:
        machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, key, name);
        break;
      case 2: {
        DWORD type = Number<DWORD>(0, 11);
        machine.registry().SetValue(HKEY_LOCAL_MACHINE, key, name, type, Bytes(most));
        break;
      }
      default:
        break;
    }
  }

 private:
  FuzzedDataProvider _Provider;
};

// Whatever the machine answered, the module gave back everything it took.
inline void ExpectNothingOpen(sim::Machine& machine) {
  if (machine.ledger().OpenCount() == 0) return;
  std::fprintf(stderr, "left open:\n%s", machine.ledger().Describe().c_str());
  std::abort();
}

}  // namespace fuzz
