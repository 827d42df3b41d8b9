// One registry value under HKEY_LOCAL_MACHINE written or taken away for a test's duration, then
// put back as it was (the rest of its key untouched).
#pragma once

#include <optional>
#include <string>

#include "tests/wine/video_machine_wine.h"

namespace winetest {

class ScopedValue {
 public:
  ScopedValue(std::wstring key, std::wstring name);
  ~ScopedValue();
  ScopedValue(const ScopedValue&) = delete;
  ScopedValue& operator=(const ScopedValue&) = delete;

  bool Set(DWORD type, const Bytes& data);
  void Remove();

 private:
  std::wstring _Key;
  std::wstring _Name;
  std::optional<DWORD> _Type;  // of the value as it was; none when there was none
  Bytes _Data;
};

}  // namespace winetest
