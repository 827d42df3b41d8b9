// The processor clock of the snapshot, from the first processor's "~MHZ" value.
#include <optional>

#include "core/snapshot_stages.h"
#include "platform/little_endian.h"
#include "platform/registry_value.h"

namespace {
constexpr DWORD kClockValueBytes = 512;
}

qor::ScopedRegKey QORSnapshotStages::ReadClockSpeed(QORDumpConfig& config) {
  config._ClockSpeed = 0;
  qor::ScopedRegKey key;
  if (qor::OpenRegKey(key, HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"),
                      KEY_READ) != ERROR_SUCCESS)
    return key;
  // A value longer than the buffer fails the read; one shorter than four bytes holds no clock.
  BYTE data[kClockValueBytes];
  std::optional<DWORD> bytes = qor::ReadRegistryValue(key.Get(), QOR_W("~MHZ"), data);
  if (bytes && *bytes >= sizeof(DWORD)) config._ClockSpeed = qor::LittleEndianDword(data);
  return key;
}
