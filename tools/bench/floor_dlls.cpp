// The calls of CheckDLL: the fixed file version of each reference DLL, else its file time.
#include "floors.h"
#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace bench {

void FloorCheckDLL() {
  WideText prefix = SystemDirectoryPrefix();
  for (const char* name : {"mfc42u.dll", "msvcp60.dll", "Msvcrt.dll", "psapi.dll", "Oleaut32.dll"}) {
    WideText path = prefix + qor::Widen<WCHAR>(name);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) {
      FloorFileTime(path);
      continue;
    }
    qor::ScopedLocalBlock block = qor::AllocateLocalBlock(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.Get())) continue;
    void* fixed = nullptr;
    UINT length = 0;
    VerQueryValueW(block.Get(), QOR_W("\\"), &fixed, &length);
  }
}

}  // namespace bench
