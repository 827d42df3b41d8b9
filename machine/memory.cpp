// Memory figures of the snapshot, their text in mebibytes, and the memory check.
#include <algorithm>
#include <charconv>
#include <clocale>
#include <cstring>

#include "QORSystemInfo.h"
#include "core/snapshot_stages.h"

namespace {
// 255 MiB, not 256: the least physical memory the module accepts.
constexpr unsigned long long kRequiredPhysicalMemory = 0xFF00000ull;

// The figure in mebibytes as "%8.3f" writes it: three decimals, the decimal point of the locale
// in force (GetLocale may have changed it), right-aligned in at least 8 characters. to_chars
// rounds and writes the digits as printf does in the C locale, without printf's machinery. The
// conversion to double is unsigned, so a figure of 2^63 bytes or more stays positive.
QORUnicodeString Mebibytes(unsigned long long bytes, const char* unit) {
  char digits[32];
  char* end = std::to_chars(digits, digits + sizeof(digits), static_cast<double>(bytes) / 1048576.0,
                            std::chars_format::fixed, 3)
                  .ptr;
  const std::size_t whole = static_cast<std::size_t>(end - digits) - 4;  // before ".ddd"
  const char* point = std::localeconv()->decimal_point;
  const std::size_t pointLength = std::min<std::size_t>(std::strlen(point), 16);  // one character
  const std::size_t length = whole + pointLength + 3;
  char text[96];
  std::size_t at = length < 8 ? 8 - length : 0;
  std::memset(text, ' ', at);
  std::memcpy(text + at, digits, whole);
  std::memcpy(text + at + whole, point, pointLength);
  std::memcpy(text + at + whole + pointLength, end - 3, 3);
  std::strcpy(text + at + length, unit);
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
