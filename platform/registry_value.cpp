#include "platform/registry_value.h"

#include <algorithm>

namespace qor {

namespace {

// How often a value longer than the buffer, or one that keeps growing, is asked for again.
constexpr int kWholeReadAttempts = 4;
// Room for the values read whole (names, identifiers), so that most take a single read.
constexpr DWORD kFirstReadBytes = 512;

// RegQueryValueExW into `buffer`, with the count it reports trusted only as far as the buffer goes.
LSTATUS QueryValue(HKEY key, const WCHAR* name, DWORD* type, BYTE* buffer, DWORD capacity, DWORD* bytes) {
  *bytes = capacity;
  LSTATUS status = RegQueryValueExW(key, name, nullptr, type, buffer, bytes);
  if (status == ERROR_SUCCESS && *bytes > capacity) *bytes = capacity;
  return status;
}

}  // namespace

std::optional<DWORD> RegistryValueSize(HKEY key, const WCHAR* name) {
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  return size;
}

std::optional<DWORD> ReadRegistryValue(HKEY key, const WCHAR* name, BYTE* buffer, DWORD capacity) {
  DWORD bytes = 0;
  if (QueryValue(key, name, nullptr, buffer, capacity, &bytes) != ERROR_SUCCESS) return std::nullopt;
  return bytes;
}

std::optional<RegistryData> ReadWholeRegistryValue(HKEY key, const WCHAR* name, LSTATUS* status) {
  LSTATUS last = ERROR_MORE_DATA;
  if (status == nullptr) status = &last;
  RegistryData data;
  data.bytes.resize(kFirstReadBytes);
  for (int attempt = 0; attempt < kWholeReadAttempts; ++attempt) {
    // A read that does not fit reports the size the value needs; the next read is made at that.
    DWORD read = 0;
    *status =
        QueryValue(key, name, &data.type, data.bytes.data(), static_cast<DWORD>(data.bytes.size()), &read);
    if (*status == ERROR_MORE_DATA) {
      data.bytes.resize(std::max<std::size_t>(read, data.bytes.size()));
      continue;
    }
    if (*status != ERROR_SUCCESS) return std::nullopt;
    data.bytes.resize(read);
    return data;
  }
  return std::nullopt;
}

}  // namespace qor
