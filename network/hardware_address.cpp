#include "network/hardware_address.h"

#include <cstdio>

namespace qor {

HardwareAddressText FormatHardwareAddress(const BYTE address[6], HexCase letters) {
  HardwareAddressText text{};
  const char* format =
      letters == HexCase::Upper ? "%02X-%02X-%02X-%02X-%02X-%02X" : "%02x-%02x-%02x-%02x-%02x-%02x";
  std::snprintf(text.data(), text.size(), format, address[0], address[1], address[2], address[3], address[4],
                address[5]);
  return text;
}

}  // namespace qor
