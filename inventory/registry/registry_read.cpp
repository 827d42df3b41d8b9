#include "inventory/registry/registry_read.h"

#include <utility>

#include "platform/text.h"

namespace inventory {

Failure RegistryFailure(const char* call, LSTATUS status) {
  return status == ERROR_FILE_NOT_FOUND ? Failure{} : Failure::Of(call, static_cast<std::uint32_t>(status));
}

Read<qor::ScopedRegKey> OpenKeyForReading(HKEY root, const WCHAR* path, REGSAM access) {
  qor::ScopedRegKey key;
  if (LSTATUS status = qor::OpenRegKey(key, root, path, access); status != ERROR_SUCCESS)
    return RegistryFailure("RegOpenKeyExW", status);
  return Read<qor::ScopedRegKey>(std::move(key));
}

Read<qor::RegistryData> ReadValue(HKEY key, const WCHAR* name) {
  LSTATUS status = ERROR_SUCCESS;
  std::optional<qor::RegistryData> data = qor::ReadWholeRegistryValue(key, name, &status);
  if (!data) return RegistryFailure("RegQueryValueExW", status);
  return std::move(*data);
}

Read<std::u16string> ReadText(HKEY key, const WCHAR* name) {
  Read<qor::RegistryData> data = ReadValue(key, name);
  if (!data.HasValue()) return data.failure;
  if (data->type != REG_SZ && data->type != REG_EXPAND_SZ) return Failure::Because("the value is not text");
  std::u16string text = qor::TextFromBytes(data->bytes.data(), data->bytes.size());
  if (text.empty()) return Failure::Because("the value is empty");
  return text;
}

Read<std::uint32_t> ReadDword(HKEY key, const WCHAR* name) {
  Read<qor::RegistryData> data = ReadValue(key, name);
  if (!data.HasValue()) return data.failure;
  if (data->type != REG_DWORD || data->bytes.size() != sizeof(DWORD))
    return Failure::Because("the value is not a four-byte REG_DWORD");
  return qor::LittleEndianDword(data->bytes.data());
}

}  // namespace inventory
