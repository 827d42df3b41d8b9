#include "network/hardware_address.h"

namespace qor {

HardwareAddressText FormatHardwareAddress(const BYTE address[6], HexCase letters) {
  const char* digits = letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef";
  HardwareAddressText text{};
  for (int at = 0; at < 6; ++at) {
    text[3 * at] = digits[address[at] >> 4];
    text[3 * at + 1] = digits[address[at] & 0xF];
    if (at < 5) text[3 * at + 2] = '-';
  }
  return text;
}

}  // namespace qor
