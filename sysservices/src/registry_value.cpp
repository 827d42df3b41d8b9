#include "registry_value.h"

namespace qx0base {

bool ReadRegistryValue(HKEY key, const WCHAR* name, RegistryData* data) {
  // The value may grow between the size query and the read; ask again until it fits.
  for (int attempt = 0; attempt < 4; ++attempt) {
    DWORD size = 0;
    if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
    std::vector<BYTE> bytes(size + 2);
    DWORD type = REG_NONE;
    DWORD read = static_cast<DWORD>(bytes.size());
    LSTATUS status = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &read);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return false;
    bytes.resize(read);
    data->type = type;
    data->bytes = std::move(bytes);
    return true;
  }
  return false;
}

}  // namespace qx0base
