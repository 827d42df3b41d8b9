#include "network/adapter_address.h"

#include <algorithm>
#include <iterator>

#include "network/hardware_address.h"
#include "platform/scoped_handle.h"

namespace qor {

namespace {

constexpr WCHAR kDevicePrefix[] = QOR_W("\\\\.\\");

}  // namespace

int QueryAdapterAddress(const WCHAR* serviceName, QORUnicodeString& address) {
  // The device path, terminator included, must fit MAX_PATH; a longer name is not cut down to
  // what would be another device's name, it is a device that cannot be opened.
  WCHAR path[MAX_PATH];
  WCHAR* end = std::copy(std::begin(kDevicePrefix), std::end(kDevicePrefix) - 1, path);
  for (const WCHAR* unit = serviceName; *unit != 0; ++unit) {
    if (end == path + MAX_PATH - 1) return kAddressDeviceNotOpened;
    *end++ = *unit;
  }
  *end = 0;

  ScopedHandle device(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  if (!device.IsValid()) return kAddressDeviceNotOpened;

  DWORD oid = OID_802_3_CURRENT_ADDRESS;
  BYTE answer[4096];
  DWORD bytes = 0;
  if (!DeviceIoControl(device.Get(), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof(oid), answer, sizeof(answer),
                       &bytes, nullptr))
    return kAddressQueryFailed;
  if (bytes != 6) return kAddressWrongLength;

  address = FormatHardwareAddress(answer, HexCase::Upper).data();
  return kAddressRead;
}

}  // namespace qor
