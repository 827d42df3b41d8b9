// The floor's calls on Windows: FindFirstFileExW with the basic information in large fetches,
// CreateFileW, ReadFile, CloseHandle.
#include <windows.h>

#include <cwchar>

#include "merge_floor.h"

namespace bench {

namespace {

std::wstring Wide(const std::string& utf8) {
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), &wide[0], units);
  return wide;
}

std::string Narrow(const std::wstring& wide) {
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                        nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), &narrow[0], bytes, nullptr,
                      nullptr);
  return narrow;
}

bool IsReportName(const wchar_t* name) {
  const std::size_t length = std::wcslen(name);
  return length >= 5 && _wcsicmp(name + length - 5, L".json") == 0;
}

void Walk(const std::wstring& folder, std::vector<std::string>& files) {
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileExW((folder + L"\\*").c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                   nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) return;
  do {
    const std::wstring path = folder + L"\\" + found.cFileName;
    if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (std::wcscmp(found.cFileName, L".") != 0 && std::wcscmp(found.cFileName, L"..") != 0)
        Walk(path, files);
    } else if (IsReportName(found.cFileName)) {
      files.push_back(Narrow(path));
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
}

}  // namespace

std::vector<std::string> WalkReports(const std::string& folder) {
  std::vector<std::string> files;
  Walk(Wide(folder), files);
  return files;
}

long long ReadReport(const std::string& path, bool read) {
  HANDLE file =
      CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
  if (file == INVALID_HANDLE_VALUE) return -1;
  long long bytes = 0;
  static char chunk[65536];
  DWORD got = 0;
  while (read && ReadFile(file, chunk, sizeof(chunk), &got, nullptr) && got > 0) bytes += got;
  CloseHandle(file);
  return bytes;
}

}  // namespace bench
