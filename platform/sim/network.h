// Network adapter devices and NetBIOS adapters of the simulated machine.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/text.h"
#include "platform/sim/win32/network.h"

namespace sim {

// An adapter's driver, opened with CreateFileW as \\.\<service name>.
struct AdapterDevice {
  DWORD openError = 0;   // non-zero: CreateFileW fails with it
  DWORD queryError = 0;  // non-zero: DeviceIoControl fails with it
  Bytes currentAddress;  // the answer to OID_802_3_CURRENT_ADDRESS, any length
};

// A LAN adapter number and what NetBIOS answers for it; the tests set each part.
struct Lana {
  UCHAR number = 0;
  UCHAR resetCode = NRC_GOODRET;
  UCHAR statusCode = NRC_GOODRET;  // returned by NCBASTAT after it fills the record
  UCHAR adapterType = 0xFE;
  std::array<UCHAR, 6> address{};
  // NCBASTAT's answer as raw bytes, copied as far as the buffer goes, in place of the record
  // made from the fields above.
  std::optional<Bytes> statusAnswer;
};

class Network {
 public:
  // Adds or replaces the device of a service name (matched without case).
  AdapterDevice& AddDevice(std::u16string_view serviceName, AdapterDevice device = {});
  AdapterDevice* FindDevice(std::u16string_view serviceName);

  // Open device handles, by the service name they were opened with.
  std::map<HANDLE, std::u16string>& openDevices() { return _OpenDevices; }

  // NCBENUM returns this code; on NRC_GOODRET it lists `lanas` in order.
  UCHAR enumCode = NRC_GOODRET;
  std::vector<Lana> lanas;
  // NCBENUM's answer as raw bytes, copied as far as the buffer goes, in place of the list made
  // from `lanas` (whose numbers still find the LANAs the later commands name).
  std::optional<Bytes> enumAnswer;
  Lana* FindLana(UCHAR number);

  // Every control block Netbios received, as it arrived.
  std::vector<NCB> received;

 private:
  std::map<std::u16string, AdapterDevice> _Devices;  // by lower-case service name
  std::map<HANDLE, std::u16string> _OpenDevices;
};

}  // namespace sim
