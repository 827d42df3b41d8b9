#include "core/system_file.h"

#include <cstdio>

#include "QORSystemInfo.h"
#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace qor {

namespace {
constexpr std::size_t kMaxPath8 = 255;
}

std::optional<std::string> SystemDirectoryPrefix() {
  WCHAR directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  std::string prefix = LowBytesToFirstZero(directory, length);
  prefix.push_back('\\');
  return prefix;
}

std::optional<std::string> SystemFilePath(const std::optional<std::string>& prefix, const std::string& name) {
  if (!prefix || prefix->size() + name.size() > kMaxPath8) return std::nullopt;
  return *prefix + name;
}

std::optional<long long> FileTime(const std::string& path) {
  ScopedLocalBlock record = AllocateLocalBlock(sizeof(QORFileInfo));
  auto* info = BlockAs<QORFileInfo>(record);
  if (QORGetFileInfo(path.c_str(), info) == -1) return std::nullopt;
  return info->LastWriteTime;
}

std::string DottedVersion(DWORD versionMS, DWORD versionLS) {
  char text[32];
  std::snprintf(text, sizeof(text), "%i.%i.%i.%i", static_cast<int>(HIWORD(versionMS)),
                static_cast<int>(LOWORD(versionMS)), static_cast<int>(HIWORD(versionLS)),
                static_cast<int>(LOWORD(versionLS)));
  return text;
}

}  // namespace qor
