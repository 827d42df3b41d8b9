// The runtimes programs need installed beside them: the Visual C++ 2015-2022 redistributable, the
// .NET Framework 4.x and the .NET runtimes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inventory/common/read.h"
#include "inventory/common/version_number.h"

namespace inventory {

enum class RuntimeArchitecture { X64, X86 };

// One architecture of the redistributable, as its installer registers it. Not installed: the
// version and its text are missing with that reason.
struct VisualCppRuntime {
  Read<bool> installed;
  Read<VersionNumber> version;       // Major.Minor.Bld.Rbld: 14.38.33130.0
  Read<std::u16string> versionText;  // as the installer wrote it: "v14.38.33130.00"
};

struct DotNetFramework {
  Read<std::uint32_t> release;   // 533320
  Read<std::string> product;     // the product that release number begins: "4.8.1"
  Read<std::u16string> version;  // as the setup wrote it: "4.8.09032"
};

struct Runtimes {
  VisualCppRuntime visualCppX64;
  VisualCppRuntime visualCppX86;
  DotNetFramework dotNetFramework;
  // The versions of the .NET runtime (Microsoft.NETCore.App) installed, one folder each; none
  // installed is an empty list.
  Read<std::vector<std::u16string>> dotNetRuntimes;
};

VisualCppRuntime ReadVisualCppRuntime(RuntimeArchitecture architecture);
DotNetFramework ReadDotNetFramework();
Read<std::vector<std::u16string>> ReadDotNetRuntimes();
Runtimes ReadRuntimes();

// The .NET Framework product whose documented minimum release number `release` reaches ("4.5" to
// "4.8.1"); null below 4.5's.
const char* DotNetFrameworkProduct(std::uint32_t release);

}  // namespace inventory
