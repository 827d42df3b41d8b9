// The calls of CheckDLL: the fixed file version of each reference DLL, else its file time.
#include <vector>

#include "floors.h"

namespace bench {

void FloorCheckDLL() {
  WideText prefix = SystemDirectoryPrefix();
  for (const char* name : {"mfc42u.dll", "msvcp60.dll", "Msvcrt.dll", "psapi.dll", "Oleaut32.dll"}) {
    WideText path = prefix + Widened(name);
    DWORD handle = 0;
    DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    if (size == 0) {
      WIN32_FILE_ATTRIBUTE_DATA data;
      GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
      continue;
    }
    std::vector<BYTE> block(size);
    if (!GetFileVersionInfoW(path.c_str(), 0, size, block.data())) continue;
    void* fixed = nullptr;
    UINT length = 0;
    VerQueryValueW(block.data(), QOR_W("\\"), &fixed, &length);
  }
}

}  // namespace bench
