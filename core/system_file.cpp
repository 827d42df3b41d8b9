#include "core/system_file.h"

#include <charconv>
#include <cstring>

#include "QORSystemInfo.h"
#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace qor {

SystemDirectory::SystemDirectory() {
  WCHAR directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return;
  _Prefix = LowBytesToFirstZero(directory, length);
  _Prefix->push_back('\\');
}

std::optional<SystemFilePath> SystemDirectory::PathOf(std::string_view name) const {
  if (!_Prefix || _Prefix->size() + name.size() > kMaxPath8) return std::nullopt;
  SystemFilePath path;
  const std::size_t length = _Prefix->size() + name.size();
  std::memcpy(path.narrow, _Prefix->data(), _Prefix->size());
  std::memcpy(path.narrow + _Prefix->size(), name.data(), name.size());
  path.narrow[length] = 0;
  WidenInto(std::string_view(path.narrow, length + 1), path.wide);
  return path;
}

std::optional<long long> FileTime(const SystemFilePath& path) {
  ScopedLocalBlock record = AllocateLocalBlock(sizeof(QORFileInfo));
  auto* info = BlockAs<QORFileInfo>(record);
  if (QORGetFileInfo(path.narrow, info) == -1) return std::nullopt;
  return info->LastWriteTime;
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
