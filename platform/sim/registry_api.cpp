// RegOpenKeyExW, RegOpenKeyW, RegEnumKeyW, RegQueryValueExW and RegCloseKey over the
// simulated registry, with the documented size and access rules.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/registry.h"

using sim::Call;
using sim::Machine;

namespace {

bool IsPredefined(HKEY key) {
  return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER || key == HKEY_CLASSES_ROOT ||
         key == HKEY_USERS;
}

// The root and path a handle stands for; false for a handle that is not a key.
bool Locate(HKEY key, Machine::OpenKey* where) {
  if (IsPredefined(key)) {
    *where = Machine::OpenKey{key, u"", KEY_ALL_ACCESS};
    return true;
  }
  auto& open = Machine::Current().openKeys();
  auto found = open.find(key);
  if (found == open.end()) return false;
  *where = found->second;
  return true;
}

std::u16string Join(const std::u16string& base, const WCHAR* sub) {
  if (sub == nullptr || *sub == 0) return base;
  return base.empty() ? std::u16string(sub) : base + u"\\" + sub;
}

// Locates an open key that was opened with the right `needed`.
LSTATUS LocateWith(HKEY key, REGSAM needed, Machine::OpenKey* where) {
  if (!Locate(key, where)) return ERROR_INVALID_HANDLE;
  return (where->access & needed) == needed ? ERROR_SUCCESS : ERROR_ACCESS_DENIED;
}

// The registry of 32-bit programs, which a 64-bit one reaches with KEY_WOW64_32KEY: HKLM\SOFTWARE
// is SOFTWARE\WOW6432Node there (the runtimes of the inventory read both views).
std::u16string ThirtyTwoBitView(const std::u16string& path) {
  std::vector<std::u16string> parts = sim::SplitPath(path);
  if (parts.empty() || !sim::SameName(parts[0], u"SOFTWARE")) return path;
  if (parts.size() > 1 && sim::SameName(parts[1], u"WOW6432Node")) return path;
  parts.insert(parts.begin() + 1, u"WOW6432Node");
  std::u16string joined;
  for (const std::u16string& part : parts) joined += (joined.empty() ? u"" : u"\\") + part;
  return joined;
}

LSTATUS Open(HKEY key, LPCWSTR subKey, REGSAM access, PHKEY result) {
  Machine& machine = Machine::Current();
  Machine::OpenKey parent;
  if (!Locate(key, &parent)) return ERROR_INVALID_HANDLE;
  if (subKey != nullptr && *subKey == u'\\') return ERROR_BAD_PATHNAME;
  std::u16string path = Join(parent.path, subKey);
  if ((access & KEY_WOW64_32KEY) != 0 && parent.root == HKEY_LOCAL_MACHINE) path = ThirtyTwoBitView(path);
  if (machine.registry().Resolve(parent.root, path) == nullptr) return ERROR_FILE_NOT_FOUND;
  HKEY opened = machine.NewHandle<HKEY>();
  machine.openKeys()[opened] = Machine::OpenKey{parent.root, path, access};
  machine.ledger().Open(sim::Resource::RegistryKey, opened, sim::Narrow(path));
  *result = opened;
  return ERROR_SUCCESS;
}

}  // namespace

LSTATUS WINAPI RegOpenKeyExW(HKEY key, LPCWSTR subKey, DWORD, REGSAM access, PHKEY result) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegOpenKeyExW, &error)) return static_cast<LSTATUS>(error);
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  return Open(key, subKey, access, result);
}

LSTATUS WINAPI RegOpenKeyW(HKEY key, LPCWSTR subKey, PHKEY result) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegOpenKeyW, &error)) return static_cast<LSTATUS>(error);
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  // Documented: with no subkey the very handle passed in comes back, not a new one.
  if (subKey == nullptr || *subKey == 0) {
    Machine::OpenKey where;
    if (!Locate(key, &where)) return ERROR_INVALID_HANDLE;
    *result = key;
    return ERROR_SUCCESS;
  }
  // The default access is the most the caller may have, which on this machine is everything.
  return Open(key, subKey, KEY_ALL_ACCESS, result);
}

LSTATUS WINAPI RegEnumKeyW(HKEY key, DWORD index, LPWSTR name, DWORD nameChars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegEnumKeyW, &error)) return static_cast<LSTATUS>(error);
  Machine::OpenKey where;
  if (LSTATUS status = LocateWith(key, KEY_ENUMERATE_SUB_KEYS, &where); status != ERROR_SUCCESS)
    return status;
  sim::RegistryKey* node = Machine::Current().registry().Resolve(where.root, where.path);
  if (node == nullptr) return ERROR_KEY_DELETED;
  if (index >= node->subkeys.size()) return ERROR_NO_MORE_ITEMS;
  const std::u16string& child = node->subkeys[index]->name;
  if (name == nullptr || nameChars < child.size() + 1) return ERROR_MORE_DATA;
  std::memcpy(name, child.c_str(), (child.size() + 1) * sizeof(WCHAR));
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegQueryValueExW(HKEY key, LPCWSTR valueName, LPDWORD, LPDWORD type, LPBYTE data,
                                LPDWORD dataBytes) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegQueryValueExW, &error)) return static_cast<LSTATUS>(error);
  Machine::OpenKey where;
  if (LSTATUS status = LocateWith(key, KEY_QUERY_VALUE, &where); status != ERROR_SUCCESS) return status;
  if (data != nullptr && dataBytes == nullptr) return ERROR_INVALID_PARAMETER;
  sim::RegistryKey* node = Machine::Current().registry().Resolve(where.root, where.path);
  if (node == nullptr) return ERROR_KEY_DELETED;
  const sim::RegistryValue* value = node->Value(valueName == nullptr ? u"" : valueName);
  if (value == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = value->type;
  DWORD size = static_cast<DWORD>(value->data.size());
  if (data == nullptr) {
    if (dataBytes != nullptr) *dataBytes = size;
    return ERROR_SUCCESS;
  }
  DWORD capacity = *dataBytes;
  *dataBytes = size;
  if (capacity < size) return ERROR_MORE_DATA;
  if (size != 0) std::memcpy(data, value->data.data(), size);
  return ERROR_SUCCESS;
}

LSTATUS WINAPI RegCloseKey(HKEY key) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegCloseKey, &error)) return static_cast<LSTATUS>(error);
  if (IsPredefined(key)) return ERROR_SUCCESS;
  Machine& machine = Machine::Current();
  if (machine.openKeys().erase(key) == 0) return ERROR_INVALID_HANDLE;
  machine.ledger().Close(sim::Resource::RegistryKey, key);
  return ERROR_SUCCESS;
}
