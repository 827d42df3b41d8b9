// Reads one registry value whole, whatever its size.
#pragma once

#include <vector>

#include "platform/win32.h"

namespace qx0base {

struct RegistryData {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// False when the value cannot be read; `data` is then untouched.
bool ReadRegistryValue(HKEY key, const WCHAR* name, RegistryData* data);

}  // namespace qx0base
