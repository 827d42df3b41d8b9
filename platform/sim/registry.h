// The simulated registry: a tree of keys whose values are typed raw bytes, as stored.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/text.h"
#include "platform/sim/win32/types.h"

namespace sim {

struct RegistryValue {
  std::u16string name;
  DWORD type = 0;
  Bytes data;
};

struct RegistryKey {
  std::u16string name;
  std::vector<std::unique_ptr<RegistryKey>> subkeys;  // kept sorted by name, as Windows lists them
  std::vector<RegistryValue> values;

  RegistryKey* Find(std::u16string_view child) const;
  RegistryKey& Child(std::u16string_view child);
  const RegistryValue* Value(std::u16string_view valueName) const;
};

class Registry {
 public:
  // Paths are relative to a predefined root key, components separated by backslashes.
  void CreateKey(HKEY root, std::u16string_view path);
  void SetValue(HKEY root, std::u16string_view path, std::u16string_view name, DWORD type, Bytes data);
  // A REG_SZ with one terminating NUL.
  void SetString(HKEY root, std::u16string_view path, std::u16string_view name, std::u16string_view text);
  void SetDword(HKEY root, std::u16string_view path, std::u16string_view name, DWORD value);
  void RemoveKey(HKEY root, std::u16string_view path);
  void RemoveValue(HKEY root, std::u16string_view path, std::u16string_view name);

  // nullptr when the root is not predefined or the path does not exist.
  RegistryKey* Resolve(HKEY root, std::u16string_view path);

 private:
  RegistryKey* Root(HKEY root);
  RegistryKey _LocalMachine{u"HKEY_LOCAL_MACHINE", {}, {}};
  RegistryKey _CurrentUser{u"HKEY_CURRENT_USER", {}, {}};
  RegistryKey _ClassesRoot{u"HKEY_CLASSES_ROOT", {}, {}};
  RegistryKey _Users{u"HKEY_USERS", {}, {}};
};

// Splits a registry path into its components; empty components are dropped.
std::vector<std::u16string> SplitPath(std::u16string_view path);

}  // namespace sim
