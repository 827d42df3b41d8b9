#include "QORRegistry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/win32.h"
#include "registry_value.h"
#include "utf16.h"

QORRegistry::QORRegistry(HKEY root, const char* subkey) {
  std::u16string path = qx0base::Widen(subkey == nullptr ? "" : subkey);
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, qx0base::AsWide(path.c_str()), 0, KEY_READ, &key) == ERROR_SUCCESS) _Key = key;
}

QORRegistry::~QORRegistry() {
  if (_Key != nullptr) RegCloseKey(_Key);
}

long QORRegistry::GetValueEx(const char* name, char* buffer, long size) {
  if (_Key == nullptr || buffer == nullptr || size <= 0) return 0;
  std::u16string wideName = qx0base::Widen(name == nullptr ? "" : name);
  qx0base::RegistryData data;
  if (!qx0base::ReadRegistryValue(_Key, qx0base::AsWide(wideName.c_str()), &data)) return 0;

  std::string text;
  switch (data.type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:  // the first string
      text = qx0base::Narrow(qx0base::TextFromBytes(data.bytes.data(), data.bytes.size()));
      break;
    case REG_DWORD:
      if (data.bytes.size() < 4) return 0;
      text = std::to_string(static_cast<unsigned long>(data.bytes[0] | (data.bytes[1] << 8) |
                                                       (data.bytes[2] << 16) |
                                                       (static_cast<DWORD>(data.bytes[3]) << 24)));
      break;
    default:
      return 0;
  }
  if (text.size() + 1 > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}
