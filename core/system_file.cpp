#include "core/system_file.h"

#include <cstdio>

#include "QORSystemInfo.h"
#include "platform/scoped_local_block.h"

namespace qor {

namespace {
constexpr std::size_t kMaxPath8 = 255;
}

std::optional<std::string> SystemDirectoryPrefix() {
  WCHAR directory[MAX_PATH] = {};
  UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  std::string prefix;
  for (UINT at = 0; at < length && (directory[at] & 0xFF) != 0; ++at)
    prefix.push_back(static_cast<char>(directory[at] & 0xFF));
  prefix.push_back('\\');
  return prefix;
}

std::optional<std::string> SystemFilePath(const std::optional<std::string>& prefix, const std::string& name) {
  if (!prefix || prefix->size() + name.size() > kMaxPath8) return std::nullopt;
  return *prefix + name;
}

WideString WidenBytes(const std::string& text) {
  WideString wide;
  wide.reserve(text.size());
  for (char byte : text) wide.push_back(static_cast<WCHAR>(static_cast<unsigned char>(byte)));
  return wide;
}

std::optional<long long> FileTime(const std::string& path) {
  ScopedLocalBlock record(sizeof(QORFileInfo));
  if (QORGetFileInfo(path.c_str(), record.As<QORFileInfo>()) == -1) return std::nullopt;
  return record.As<QORFileInfo>()->LastWriteTime;
}

std::string DottedVersion(DWORD versionMS, DWORD versionLS) {
  char text[32];
  std::snprintf(text, sizeof(text), "%i.%i.%i.%i", static_cast<int>(HIWORD(versionMS)),
                static_cast<int>(LOWORD(versionMS)), static_cast<int>(HIWORD(versionLS)),
                static_cast<int>(LOWORD(versionLS)));
  return text;
}

}  // namespace qor
