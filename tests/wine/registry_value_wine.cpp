#include "tests/wine/registry_value_wine.h"

namespace winetest {

ScopedValue::ScopedValue(std::wstring key, std::wstring name) : _Key(std::move(key)), _Name(std::move(name)) {
  HKEY open = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, _Key.c_str(), 0, KEY_READ, &open) != ERROR_SUCCESS) return;
  DWORD type = 0;
  DWORD bytes = 0;
  if (RegQueryValueExW(open, _Name.c_str(), nullptr, &type, nullptr, &bytes) == ERROR_SUCCESS) {
    _Data.resize(bytes);
    if (RegQueryValueExW(open, _Name.c_str(), nullptr, &type, _Data.data(), &bytes) == ERROR_SUCCESS) {
      _Data.resize(bytes);
      _Type = type;
    }
  }
  RegCloseKey(open);
}

ScopedValue::~ScopedValue() {
  if (_Type)
    ScopedKey::SetValue(_Key, _Name.c_str(), *_Type, _Data);
  else
    Remove();
}

bool ScopedValue::Set(DWORD type, const Bytes& data) {
  return ScopedKey::SetValue(_Key, _Name.c_str(), type, data);
}

void ScopedValue::Remove() { RegDeleteKeyValueW(HKEY_LOCAL_MACHINE, _Key.c_str(), _Name.c_str()); }

}  // namespace winetest
