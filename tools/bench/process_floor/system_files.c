/* Files of the system directory: their version resource, or their file time. */
#include <stdio.h>
#include <string.h>

#include "floor.h"

void Narrow(const WCHAR* text, size_t units, char* out, size_t size) {
  size_t at = 0;
  for (; at < units && text[at] != 0 && at + 1 < size; ++at)
    out[at] = text[at] <= 0xFF ? (char)text[at] : '?';
  out[at] = 0;
}

/* The path of the named file as the module forms it: the system directory's low bytes, a
   backslash and the name, each byte then widened; zero when it exceeds 255 characters. */
static int SystemPath(const char* name, WCHAR* path) {
  WCHAR directory[MAX_PATH];
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return 0;
  size_t at = 0;
  for (; at < length && (directory[at] & 0xFF) != 0; ++at) path[at] = directory[at] & 0xFF;
  path[at++] = L'\\';
  if (at + strlen(name) > 255) return 0;
  for (const unsigned char* byte = (const unsigned char*)name; *byte != 0; ++byte) path[at++] = *byte;
  path[at] = 0;
  return 1;
}

static void ReadText(const void* block, const BYTE translation[4], const char* name, char* out) {
  char subBlock[80];
  snprintf(subBlock, sizeof(subBlock), "\\StringFileInfo\\%02X%02X%02X%02X\\%s", translation[1],
           translation[0], translation[3], translation[2], name);
  char* value = NULL;
  UINT length = 0;
  if (!VerQueryValueA(block, subBlock, (void**)&value, &length) || value == NULL) return;
  size_t bytes = length < 255 ? length : 255;
  memcpy(out, value, bytes);
  out[bytes] = 0;
}

static void ReadResource(const WCHAR* path, DWORD size, int texts, FileFacts* facts) {
  HLOCAL block = LocalAlloc(LMEM_FIXED, size);
  if (block == NULL) return;
  facts->read = GetFileVersionInfoW(path, 0, size, block) != FALSE;
  if (facts->read && texts) {
    BYTE* translation = NULL;
    UINT length = 0;
    if (VerQueryValueW(block, L"\\VarFileInfo\\Translation", (void**)&translation, &length) && length >= 4) {
      ReadText(block, translation, "ProductVersion", facts->productVersion);
      ReadText(block, translation, "FileVersion", facts->fileVersion);
    }
  }
  VS_FIXEDFILEINFO* fixed = NULL;
  UINT length = 0;
  if (facts->read && VerQueryValueW(block, L"\\", (void**)&fixed, &length) && length >= sizeof(*fixed)) {
    facts->hasFixed = 1;
    facts->versionMS = fixed->dwFileVersionMS;
    facts->versionLS = fixed->dwFileVersionLS;
  }
  LocalFree(block);
}

void ReadFileFacts(const char* name, int texts, FileFacts* facts) {
  memset(facts, 0, sizeof(*facts));
  WCHAR path[MAX_PATH + 256];
  if (!SystemPath(name, path)) return;
  DWORD size = GetFileVersionInfoSizeW(path, NULL);
  facts->hasResource = size != 0;
  if (facts->hasResource) ReadResource(path, size, texts, facts);

  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExW(path, GetFileExInfoStandard, &data)) return;
  unsigned long long ticks =
      ((unsigned long long)data.ftLastWriteTime.dwHighDateTime << 32) | data.ftLastWriteTime.dwLowDateTime;
  facts->dated = 1;
  facts->lastWrite = (long long)(ticks / 10000000ULL) - 11644473600LL;
}
