// The processor clock of the snapshot, from the first processor's "~MHZ" value.
#include "core/snapshot_stages.h"

qor::ScopedRegKey QORSnapshotStages::ReadClockSpeed(QORDumpConfig& config) {
  config._ClockSpeed = 0;
  qor::ScopedRegKey key;
  if (key.Open(HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0"), KEY_READ) !=
      ERROR_SUCCESS)
    return key;
  // A value longer than the buffer fails the read; one shorter than four bytes holds no clock.
  BYTE data[512];
  DWORD size = sizeof(data);
  if (RegQueryValueExW(key.Get(), QOR_W("~MHZ"), nullptr, nullptr, data, &size) == ERROR_SUCCESS &&
      size >= 4) {
    config._ClockSpeed = static_cast<unsigned long>(data[0]) | (static_cast<unsigned long>(data[1]) << 8) |
                         (static_cast<unsigned long>(data[2]) << 16) |
                         (static_cast<unsigned long>(data[3]) << 24);
  }
  return key;
}
