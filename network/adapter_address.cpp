#include "network/adapter_address.h"

#include <cstdio>
#include <string>

#include "platform/scoped_handle.h"

namespace qor {

namespace {

constexpr WCHAR kDevicePrefix[] = QOR_W("\\\\.\\");

}  // namespace

int QueryAdapterAddress(const WCHAR* serviceName, QORUnicodeString& address) {
  // The device path, terminator included, must fit MAX_PATH; a longer name is not cut down to
  // what would be another device's name, it is a device that cannot be opened.
  std::basic_string<WCHAR> path(kDevicePrefix);
  path += serviceName;
  if (path.size() + 1 > MAX_PATH) return kAddressDeviceNotOpened;

  ScopedHandle device(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, 0, nullptr));
  if (!device.IsValid()) return kAddressDeviceNotOpened;

  DWORD oid = OID_802_3_CURRENT_ADDRESS;
  BYTE answer[4096];
  DWORD bytes = 0;
  if (!DeviceIoControl(device.Get(), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof(oid), answer, sizeof(answer),
                       &bytes, nullptr))
    return kAddressQueryFailed;
  if (bytes != 6) return kAddressWrongLength;

  char text[18];
  std::snprintf(text, sizeof(text), "%02X-%02X-%02X-%02X-%02X-%02X", answer[0], answer[1], answer[2],
                answer[3], answer[4], answer[5]);
  address = text;
  return kAddressRead;
}

}  // namespace qor
