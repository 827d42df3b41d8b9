#include "core/version_data.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace qor {

VersionData::VersionData(const WCHAR* path) {
  _Size = GetFileVersionInfoSizeW(path, nullptr);
  if (_Size == 0) return;
  _Block = AllocateLocalBlock(_Size);
  _Read = GetFileVersionInfoW(path, 0, _Size, _Block.Get()) != FALSE;
  if (!_Read) _Block.Reset();  // an unread block is given back at once
}

std::size_t VersionData::BytesInBlock(const void* value, UINT length) const {
  const auto begin = reinterpret_cast<std::uintptr_t>(_Block.Get());
  const auto at = reinterpret_cast<std::uintptr_t>(value);
  if (at < begin || at - begin >= _Size) return 0;
  return std::min<std::size_t>(length, _Size - (at - begin));
}

bool VersionData::FixedFileVersion(DWORD* versionMS, DWORD* versionLS) const {
  if (!_Read) return false;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(_Block.Get(), QOR_W("\\"), &value, &length) ||
      BytesInBlock(value, length) < sizeof(VS_FIXEDFILEINFO))
    return false;
  // Copied out rather than read in place: a damaged resource may put the value anywhere.
  VS_FIXEDFILEINFO info;
  std::memcpy(&info, value, sizeof(info));
  *versionMS = info.dwFileVersionMS;
  *versionLS = info.dwFileVersionLS;
  return true;
}

bool VersionData::FirstTranslation(BYTE entry[4]) const {
  if (!_Read) return false;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(_Block.Get(), QOR_W("\\VarFileInfo\\Translation"), &value, &length) ||
      BytesInBlock(value, length) < 4)
    return false;
  std::memcpy(entry, value, 4);
  return true;
}

std::optional<std::string> VersionData::Text(const char* subBlock) const {
  if (!_Read) return std::nullopt;
  LPVOID value = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(_Block.Get(), subBlock, &value, &length)) return std::nullopt;
  const char* text = static_cast<const char*>(value);
  return std::string(text, std::find(text, text + BytesInBlock(value, length), '\0'));
}

}  // namespace qor
