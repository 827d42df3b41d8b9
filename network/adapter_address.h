// The hardware address of one network adapter, asked of its driver.
#pragma once

#include "QORUnicodeString.h"
#include "platform/win32.h"

namespace qor {

// Results of QueryAdapterAddress.
constexpr int kAddressRead = 1;
constexpr int kAddressWrongLength = -1;
constexpr int kAddressQueryFailed = -2;
constexpr int kAddressDeviceNotOpened = -3;

// Opens the driver of the adapter whose service name is given (zero-terminated) as \\.\<name>
// and asks it for the current 802.3 address. Only on kAddressRead is `address` written, with
// the six bytes as upper-case hexadecimal pairs joined by "-".
int QueryAdapterAddress(const WCHAR* serviceName, QORUnicodeString& address);

}  // namespace qor
