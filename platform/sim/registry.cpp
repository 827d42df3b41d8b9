#include "platform/sim/registry.h"

#include <algorithm>

#include "platform/sim/win32/registry.h"

namespace sim {

std::vector<std::u16string> SplitPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t unit : path) {
    if (unit == u'\\') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(unit);
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

RegistryKey* RegistryKey::Find(std::u16string_view child) const {
  for (const auto& key : subkeys)
    if (SameName(key->name, child)) return key.get();
  return nullptr;
}

RegistryKey& RegistryKey::Child(std::u16string_view child) {
  if (RegistryKey* found = Find(child)) return *found;
  auto key = std::make_unique<RegistryKey>();
  key->name = std::u16string(child);
  auto at = std::lower_bound(
      subkeys.begin(), subkeys.end(), key->name,
      [](const auto& existing, const std::u16string& name) { return Lower(existing->name) < Lower(name); });
  return **subkeys.insert(at, std::move(key));
}

const RegistryValue* RegistryKey::Value(std::u16string_view valueName) const {
  for (const auto& value : values)
    if (SameName(value.name, valueName)) return &value;
  return nullptr;
}

RegistryKey* Registry::Root(HKEY root) {
  if (root == HKEY_LOCAL_MACHINE) return &_LocalMachine;
  if (root == HKEY_CURRENT_USER) return &_CurrentUser;
  if (root == HKEY_CLASSES_ROOT) return &_ClassesRoot;
  if (root == HKEY_USERS) return &_Users;
  return nullptr;
}

RegistryKey* Registry::Resolve(HKEY root, std::u16string_view path) {
  RegistryKey* key = Root(root);
  for (const auto& part : SplitPath(path)) {
    if (key == nullptr) break;
    key = key->Find(part);
  }
  return key;
}

void Registry::CreateKey(HKEY root, std::u16string_view path) {
  RegistryKey* key = Root(root);
  for (const auto& part : SplitPath(path)) key = &key->Child(part);
}

void Registry::SetValue(HKEY root, std::u16string_view path, std::u16string_view name, DWORD type,
                        Bytes data) {
  CreateKey(root, path);
  RegistryKey* key = Resolve(root, path);
  for (auto& value : key->values) {
    if (SameName(value.name, name)) {
      value.type = type;
      value.data = std::move(data);
      return;
    }
  }
  key->values.push_back(RegistryValue{std::u16string(name), type, std::move(data)});
}

void Registry::SetString(HKEY root, std::u16string_view path, std::u16string_view name,
                         std::u16string_view text) {
  SetValue(root, path, name, REG_SZ, Utf16Bytes(text));
}

void Registry::SetDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value) {
  SetValue(root, path, name, REG_DWORD, DwordBytes(value));
}

void Registry::RemoveKey(HKEY root, std::u16string_view path) {
  auto parts = SplitPath(path);
  if (parts.empty()) return;
  std::u16string leaf = parts.back();
  parts.pop_back();
  RegistryKey* parent = Root(root);
  for (const auto& part : parts) {
    if (parent == nullptr) return;
    parent = parent->Find(part);
  }
  if (parent == nullptr) return;
  auto& keys = parent->subkeys;
  keys.erase(
      std::remove_if(keys.begin(), keys.end(), [&](const auto& key) { return SameName(key->name, leaf); }),
      keys.end());
}

void Registry::RemoveValue(HKEY root, std::u16string_view path, std::u16string_view name) {
  RegistryKey* key = Resolve(root, path);
  if (key == nullptr) return;
  auto& values = key->values;
  values.erase(std::remove_if(values.begin(), values.end(),
                              [&](const auto& value) { return SameName(value.name, name); }),
               values.end());
}

}  // namespace sim
