#include "registry_value.h"

namespace qx0base {

namespace {
// Room for the values the library reads (names, identifiers) in one call.
constexpr DWORD kFirstReadBytes = 512;
}  // namespace

bool ReadRegistryValue(HKEY key, const WCHAR* name, RegistryData* data) {
  // A longer value is read again at the size the failed read reported; it may grow in between,
  // so that is asked a few times.
  std::vector<BYTE> bytes(kFirstReadBytes);
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD type = REG_NONE;
    DWORD read = static_cast<DWORD>(bytes.size());
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &read);
    if (status == ERROR_MORE_DATA) {
      bytes.resize(read);
      continue;
    }
    if (status != ERROR_SUCCESS) return false;
    bytes.resize(read);
    data->type = type;
    data->bytes = std::move(bytes);
    return true;
  }
  return false;
}

}  // namespace qx0base
