// The simulated loader: libraries by name with their exported entry points.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/sim/win32/types.h"

namespace sim {

struct Module {
  std::u16string name;
  std::map<std::string, FARPROC> exports;
  bool loadable = true;  // false: LoadLibraryW fails as for a missing file
};

class Modules {
 public:
  // The program's own image, which GetModuleHandleW(nullptr) names.
  static constexpr const char16_t* kProgram = u"program.exe";

  Modules();
  // Adds or replaces a library; the name is matched without case and without ".dll".
  Module& Add(std::u16string_view name);
  void Remove(std::u16string_view name);
  Module* Find(std::u16string_view name);
  Module* FromHandle(HMODULE handle);
  HMODULE Handle(const Module& module) const;

 private:
  static std::u16string Key(std::u16string_view name);
  std::map<std::u16string, Module> _Modules;
};

}  // namespace sim
