#include "QORRegistry.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/little_endian.h"
#include "platform/registry_value.h"
#include "platform/text.h"
#include "platform/win32.h"

QORRegistry::QORRegistry(HKEY root, const char* subkey) {
  std::u16string path = qor::Widen(subkey == nullptr ? "" : subkey);
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, qor::AsWide(path.c_str()), 0, KEY_READ, &key) == ERROR_SUCCESS) _Key = key;
}

QORRegistry::~QORRegistry() {
  if (_Key != nullptr) RegCloseKey(_Key);
}

long QORRegistry::GetValueEx(const char* name, char* buffer, long size) {
  if (_Key == nullptr || buffer == nullptr || size <= 0) return 0;
  std::u16string wideName = qor::Widen(name == nullptr ? "" : name);
  std::optional<qor::RegistryData> data = qor::ReadWholeRegistryValue(_Key, qor::AsWide(wideName.c_str()));
  if (!data) return 0;

  std::string text;
  switch (data->type) {
    case REG_SZ:
    case REG_EXPAND_SZ:
    case REG_MULTI_SZ:  // the first string
      text = qor::NarrowTextFromBytes(data->bytes.data(), data->bytes.size());
      break;
    case REG_DWORD:
      if (data->bytes.size() < sizeof(DWORD)) return 0;
      text = std::to_string(static_cast<unsigned long>(qor::LittleEndianDword(data->bytes.data())));
      break;
    default:
      return 0;
  }
  if (text.size() + 1 > static_cast<std::size_t>(size)) return 0;
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return 1;
}
