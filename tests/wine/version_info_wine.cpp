#include "tests/wine/version_info_wine.h"

#include <vector>

namespace winetest {

namespace {
std::vector<BYTE> VersionBlockOf(const std::wstring& path) {
  DWORD size = GetFileVersionInfoSizeW(path.c_str(), nullptr);
  std::vector<BYTE> block(size);
  if (size == 0 || !GetFileVersionInfoW(path.c_str(), 0, size, block.data())) block.clear();
  return block;
}
}  // namespace

std::string FixedVersionOf(const std::wstring& path) {
  std::vector<BYTE> block = VersionBlockOf(path);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (block.empty() || !VerQueryValueW(block.data(), L"\\", reinterpret_cast<void**>(&info), &length) ||
      length < sizeof(*info))
    return "";
  return std::to_string(HIWORD(info->dwFileVersionMS)) + "." + std::to_string(LOWORD(info->dwFileVersionMS)) +
         "." + std::to_string(HIWORD(info->dwFileVersionLS)) + "." +
         std::to_string(LOWORD(info->dwFileVersionLS));
}

std::string VersionTextOf(const std::wstring& path, const std::wstring& name) {
  std::vector<BYTE> block = VersionBlockOf(path);
  WORD* translation = nullptr;
  UINT length = 0;
  if (block.empty() ||
      !VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", reinterpret_cast<void**>(&translation),
                      &length) ||
      length < 2 * sizeof(WORD))
    return "";
  wchar_t query[64] = {};
  swprintf(query, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
  wchar_t* text = nullptr;
  if (!VerQueryValueW(block.data(), (query + name).c_str(), reinterpret_cast<void**>(&text), &length) ||
      length == 0)
    return "";
  std::string narrowed;
  for (UINT unit = 0; unit < length && text[unit] != 0; ++unit) narrowed += static_cast<char>(text[unit]);
  return narrowed;
}

}  // namespace winetest
