#include "core/system_file.h"

#include <charconv>
#include <cstring>

#include "QORSystemInfo.h"
#include "platform/scoped_local_block.h"

namespace qor {

SystemDirectory::SystemDirectory() {
  WCHAR directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  for (UINT at = 0; at < length && (directory[at] & 0xFF) != 0; ++at)
    _Prefix[_Length++] = static_cast<char>(directory[at] & 0xFF);
  _Prefix[_Length++] = '\\';
  _Known = true;
}

std::optional<SystemFilePath> SystemDirectory::PathOf(std::string_view name) const {
  if (!_Known || _Length + name.size() > kMaxPath8) return std::nullopt;
  SystemFilePath path;
  std::memcpy(path.narrow, _Prefix, _Length);
  std::memcpy(path.narrow + _Length, name.data(), name.size());
  const std::size_t length = _Length + name.size();
  path.narrow[length] = 0;
  for (std::size_t at = 0; at <= length; ++at)
    path.wide[at] = static_cast<WCHAR>(static_cast<unsigned char>(path.narrow[at]));
  return path;
}

std::optional<long long> FileTime(const SystemFilePath& path) {
  ScopedLocalBlock record(sizeof(QORFileInfo));
  if (QORGetFileInfo(path.narrow, record.As<QORFileInfo>()) == -1) return std::nullopt;
  return record.As<QORFileInfo>()->LastWriteTime;
}

std::string DottedVersion(DWORD versionMS, DWORD versionLS) {
  // Each half is 0 to 65535, written in decimal as "%i" writes it.
  char text[24];
  char* end = text;
  for (WORD half : {HIWORD(versionMS), LOWORD(versionMS), HIWORD(versionLS), LOWORD(versionLS)}) {
    if (end != text) *end++ = '.';
    end = std::to_chars(end, text + sizeof(text), half).ptr;
  }
  return std::string(text, end);
}

}  // namespace qor
