#include "inventory/firmware/firmware.h"
#include "platform/little_endian.h"
#include "platform/scoped_reg_key.h"
#include "platform/win32.h"

namespace inventory {

namespace {
constexpr WCHAR kStateKey[] = QOR_W("SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State");
constexpr WCHAR kEnabled[] = QOR_W("UEFISecureBootEnabled");
constexpr const char* kNotSaid = "the system does not say";
}  // namespace

Read<bool> ReadSecureBoot() {
  qor::ScopedRegKey key;
  LSTATUS status = qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, kStateKey);
  if (status == ERROR_FILE_NOT_FOUND) return Failure::Because(kNotSaid);
  if (status != ERROR_SUCCESS) return Failure::Of("RegOpenKeyExW", static_cast<std::uint32_t>(status));
  // Room for more than a DWORD, so that a longer value shows as one.
  BYTE data[8];
  DWORD type = REG_NONE;
  DWORD bytes = sizeof data;
  status = RegQueryValueExW(key.Get(), kEnabled, nullptr, &type, data, &bytes);
  if (status == ERROR_FILE_NOT_FOUND) return Failure::Because(kNotSaid);
  if (status == ERROR_MORE_DATA) return Failure::Because("UEFISecureBootEnabled is longer than a DWORD");
  if (status != ERROR_SUCCESS) return Failure::Of("RegQueryValueExW", static_cast<std::uint32_t>(status));
  if (type != REG_DWORD) return Failure::Because("UEFISecureBootEnabled is not a DWORD");
  if (bytes != sizeof(DWORD)) return Failure::Because("UEFISecureBootEnabled is not the size of a DWORD");
  switch (qor::LittleEndianDword(data)) {
    case 0:
      return false;
    case 1:
      return true;
    default:
      return Failure::Because("UEFISecureBootEnabled is neither 0 nor 1");
  }
}

}  // namespace inventory
