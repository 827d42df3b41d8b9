// Memory figures of the snapshot, their text in mebibytes, and the memory check.
#include <cstdio>

#include "QORSystemInfo.h"
#include "core/snapshot_stages.h"

namespace {
// 255 MiB, not 256: the least physical memory the module accepts.
constexpr unsigned long long kRequiredPhysicalMemory = 0xFF00000ull;

// The figure in mebibytes, right-aligned in at least 8 characters with three decimals. The
// conversion to double is unsigned, so a figure of 2^63 bytes or more stays positive.
QORUnicodeString Mebibytes(unsigned long long bytes, const char* unit) {
  char text[256];
  std::snprintf(text, sizeof(text), "%8.3f%s", static_cast<double>(bytes) / 1048576.0, unit);
  return QORUnicodeString(text);
}
}  // namespace

// The fields are already 0, so a library call that writes nothing leaves a defined value.
void QORSnapshotStages::ReadMemoryFigures(QORDumpConfig& config) {
  QORGetMemoryInfo(reinterpret_cast<long long*>(&config._PhysicalMemory),
                   reinterpret_cast<long long*>(&config._VirtualMemory),
                   reinterpret_cast<long long*>(&config._Paging), nullptr, nullptr, nullptr, nullptr);
}

QORUnicodeString QORDumpConfig::GetPhysicalMemory() { return Mebibytes(_PhysicalMemory, ""); }

QORUnicodeString QORDumpConfig::GetVirtualMemory() { return Mebibytes(_VirtualMemory, " Mo"); }

QORUnicodeString QORDumpConfig::GetPaging() { return Mebibytes(_Paging, " Mo"); }

int QORDumpConfig::IsMemoryOK(unsigned long long* found, unsigned long long* required) {
  *found = _PhysicalMemory;
  *required = kRequiredPhysicalMemory;
  return *found < *required ? QORMemoryCheck::TooLittle : QORMemoryCheck::Enough;
}
