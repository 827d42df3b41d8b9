// The file version probe's calls, and the paths of system files.
#include <algorithm>
#include <cstdio>

#include "floors.h"
#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace bench {

WideText SystemDirectoryPrefix() {
  WCHAR directory[MAX_PATH] = {};
  UINT length = std::min<UINT>(GetSystemDirectoryW(directory, MAX_PATH), MAX_PATH);
  WideText prefix(directory, length);
  prefix += QOR_W('\\');
  return prefix;
}

void FloorFileTime(const WideText& path) {
  // The module describes the file into a record of its own.
  qor::ScopedLocalBlock record = qor::AllocateLocalBlock(48);
  WIN32_FILE_ATTRIBUTE_DATA data;
  GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data);
}

void FloorFileVersion(const char* fileName) {
  WideText path = SystemDirectoryPrefix() + qor::Widen<WCHAR>(fileName);
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
  if (size == 0) return FloorFileTime(path);
  qor::ScopedLocalBlock block = qor::AllocateLocalBlock(size);
  if (!GetFileVersionInfoW(path.c_str(), 0, size, block.Get())) return;
  // The translation is looked up anew for each of the two texts, as the probe does.
  for (const char* text : {"ProductVersion", "FileVersion"}) {
    void* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.Get(), QOR_W("\\VarFileInfo\\Translation"), &translation, &length) ||
        length < 4)
      continue;
    const BYTE* bytes = static_cast<const BYTE*>(translation);
    char subBlock[80];
    std::snprintf(subBlock, sizeof(subBlock), "\\StringFileInfo\\%02X%02X%02X%02X\\%s", bytes[1], bytes[0],
                  bytes[3], bytes[2], text);
    void* value = nullptr;
    VerQueryValueA(block.Get(), subBlock, &value, &length);
  }
  void* fixed = nullptr;
  UINT length = 0;
  VerQueryValueW(block.Get(), QOR_W("\\"), &fixed, &length);
}

}  // namespace bench
