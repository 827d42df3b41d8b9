#include "inventory/runtimes/runtimes.h"

namespace inventory {

Runtimes ReadRuntimes() {
  Runtimes runtimes;
  runtimes.visualCppX64 = ReadVisualCppRuntime(RuntimeArchitecture::X64);
  runtimes.visualCppX86 = ReadVisualCppRuntime(RuntimeArchitecture::X86);
  runtimes.dotNetFramework = ReadDotNetFramework();
  runtimes.dotNetRuntimes = ReadDotNetRuntimes();
  return runtimes;
}

}  // namespace inventory
