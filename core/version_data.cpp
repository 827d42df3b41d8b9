#include "core/version_data.h"

#include <cstring>

namespace qor {

VersionData::VersionData(const WideText& path) {
  _Size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  if (_Size == 0) return;
  _Block = AllocateLocalBlock(_Size);
  _Read = GetFileVersionInfoW(path.c_str(), 0, _Size, _Block.Get()) != FALSE;
  if (!_Read) _Block.Reset();  // an unread block is given back at once
}

bool VersionData::FixedFileVersion(DWORD* versionMS, DWORD* versionLS) const {
  if (!_Read) return false;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(_Block.Get(), QOR_W("\\"), &value, &length) || value == nullptr ||
      length < sizeof(VS_FIXEDFILEINFO))
    return false;
  const auto* info = static_cast<const VS_FIXEDFILEINFO*>(value);
  *versionMS = info->dwFileVersionMS;
  *versionLS = info->dwFileVersionLS;
  return true;
}

bool VersionData::FirstTranslation(BYTE entry[4]) const {
  if (!_Read) return false;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(_Block.Get(), QOR_W("\\VarFileInfo\\Translation"), &value, &length) ||
      value == nullptr || length < 4)
    return false;
  std::memcpy(entry, value, 4);
  return true;
}

std::optional<std::string> VersionData::Text(const char* subBlock) const {
  if (!_Read) return std::nullopt;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(_Block.Get(), subBlock, &value, &length)) return std::nullopt;
  if (value == nullptr || length == 0) return std::string();
  std::string text(static_cast<const char*>(value), length);
  return text.substr(0, text.find('\0'));
}

}  // namespace qor
