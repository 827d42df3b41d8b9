// QORGetMemoryInfo: memory totals and free amounts.
#include "QORSystemInfo.h"
#include "platform/win32.h"

int QORGetMemoryInfo(long long* physical, long long* virtualMemory, long long* paging,
                     long long* availablePhysical, long long* availableVirtual, long long* availablePaging,
                     int* load) {
  MEMORYSTATUSEX status{};
  status.dwLength = sizeof(status);
  if (!GlobalMemoryStatusEx(&status)) return -1;
  // The outputs are signed; a count of 2^63 bytes or more keeps its bits.
  auto store = [](long long* out, DWORDLONG value) {
    if (out != nullptr) *out = static_cast<long long>(value);
  };
  store(physical, status.ullTotalPhys);
  store(virtualMemory, status.ullTotalVirtual);
  store(paging, status.ullTotalPageFile);
  store(availablePhysical, status.ullAvailPhys);
  store(availableVirtual, status.ullAvailVirtual);
  store(availablePaging, status.ullAvailPageFile);
  if (load != nullptr) *load = static_cast<int>(status.dwMemoryLoad);
  return 0;
}
