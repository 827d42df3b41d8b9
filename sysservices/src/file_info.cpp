// QORGetFileInfo: size, attributes and times of one file.
#include <cstring>
#include <string>

#include "QORSystemInfo.h"
#include "platform/text.h"
#include "platform/win32.h"

namespace {
// FILETIME counts 100 ns intervals since 1601; the record holds whole seconds since 1970,
// rounded towards the past so that a time before 1970 stays before it.
long long UnixSeconds(const FILETIME& time) {
  long long ticks = static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                           time.dwLowDateTime);
  long long seconds = ticks / 10000000LL;
  return seconds - 11644473600LL;
}
}  // namespace

int QORGetFileInfo(const char* path, QORFileInfo* info) {
  if (path == nullptr || info == nullptr || *path == 0) return -1;
  // A path of the usual length is widened on the stack.
  const std::size_t length = std::strlen(path);
  WCHAR shortPath[MAX_PATH];
  qor::WideText longPath;
  const WCHAR* widePath = shortPath;
  if (length < MAX_PATH) {
    qor::WidenInto(std::string_view(path, length + 1), shortPath);
  } else {
    longPath = qor::Widen<WCHAR>(path);
    widePath = longPath.c_str();
  }
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExW(widePath, GetFileExInfoStandard, &data)) return -1;
  std::memset(info, 0, sizeof(*info));
  info->Size =
      static_cast<long long>((static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow);
  info->Attributes = data.dwFileAttributes;
  info->CreationTime = UnixSeconds(data.ftCreationTime);
  info->LastAccessTime = UnixSeconds(data.ftLastAccessTime);
  info->LastWriteTime = UnixSeconds(data.ftLastWriteTime);
  return 0;
}
