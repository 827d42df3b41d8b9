// The text of a six-byte hardware address: two hexadecimal digits a byte, joined by "-".
#pragma once

#include <array>

#include "platform/win32.h"

namespace qor {

// 17 characters and the terminator.
using HardwareAddressText = std::array<char, 18>;

enum class HexCase { Upper, Lower };

HardwareAddressText FormatHardwareAddress(const BYTE address[6], HexCase letters);

}  // namespace qor
