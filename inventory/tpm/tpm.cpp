#include "inventory/tpm/tpm.h"

#include <cstdint>

#include "platform/scoped_library.h"
#include "platform/win32.h"

namespace inventory {

namespace {

// The record Tbsi_GetDeviceInfo fills, and the results and versions it gives, as documented
// (the platform's headers of the cross build do not declare them).
struct DeviceInfo {
  std::uint32_t structVersion;
  std::uint32_t tpmVersion;
  std::uint32_t tpmInterfaceType;
  std::uint32_t tpmImpRevision;
};
using GetDeviceInfoFunction = std::uint32_t(WINAPI*)(std::uint32_t, void*);
constexpr std::uint32_t kSuccess = 0;
constexpr std::uint32_t kTpmNotFound = 0x8028400F;
constexpr std::uint32_t kVersion12 = 1;
constexpr std::uint32_t kVersion20 = 2;

}  // namespace

Read<Tpm> ReadTpm() {
  qor::ScopedLibrary services(LoadLibraryW(QOR_W("tbs.dll")));
  if (!services.IsValid()) {
    DWORD error = GetLastError();
    if (error == ERROR_MOD_NOT_FOUND) return Failure::Because("the system has no TPM base services");
    return Failure::Of("LoadLibraryW", error);
  }
  auto query = reinterpret_cast<GetDeviceInfoFunction>(
      reinterpret_cast<void*>(GetProcAddress(services.Get(), "Tbsi_GetDeviceInfo")));
  if (query == nullptr) return Failure::Of("GetProcAddress", GetLastError());
  DeviceInfo info{};
  const std::uint32_t result = query(sizeof info, &info);
  Tpm tpm;
  if (result == kTpmNotFound) {
    tpm.version = Failure::Because("there is no TPM");
    return tpm;
  }
  if (result != kSuccess) return Failure::Of("Tbsi_GetDeviceInfo", result);
  tpm.present = true;
  if (info.tpmVersion == kVersion12)
    tpm.version = std::string("1.2");
  else if (info.tpmVersion == kVersion20)
    tpm.version = std::string("2.0");
  else
    tpm.version = Failure::Because("the TPM base services give a version of no known kind");
  return tpm;
}

}  // namespace inventory
