// The calls of CheckDLL: the fixed file version of each reference DLL, else its file time.
#include "floors.h"
#include "platform/scoped_local_block.h"

namespace bench {

void FloorCheckDLL() {
  WideText prefix = SystemDirectoryPrefix();
  for (const char* name : {"mfc42u.dll", "msvcp60.dll", "Msvcrt.dll", "psapi.dll", "Oleaut32.dll"}) {
    WideText path = prefix + Widened(name);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) {
      FloorFileTime(path);
      continue;
    }
    qor::ScopedLocalBlock block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.As<void>())) continue;
    void* fixed = nullptr;
    UINT length = 0;
    VerQueryValueW(block.As<void>(), QOR_W("\\"), &fixed, &length);
  }
}

}  // namespace bench
