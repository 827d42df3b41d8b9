#include "platform/sim/network.h"

namespace sim {

AdapterDevice& Network::AddDevice(std::u16string_view serviceName, AdapterDevice device) {
  return _Devices[Lower(serviceName)] = std::move(device);
}

AdapterDevice* Network::FindDevice(std::u16string_view serviceName) {
  auto found = _Devices.find(Lower(serviceName));
  return found == _Devices.end() ? nullptr : &found->second;
}

Lana* Network::FindLana(UCHAR number) {
  for (Lana& lana : lanas)
    if (lana.number == number) return &lana;
  return nullptr;
}

}  // namespace sim
