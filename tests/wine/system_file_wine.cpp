#include "tests/wine/system_file_wine.h"

namespace winetest {

namespace {
FILETIME FileTimeOf(long long unixTime) {
  unsigned long long ticks = static_cast<unsigned long long>(unixTime + 11644473600LL) * 10000000ull;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }
}  // namespace

std::wstring SystemDirectory() {
  wchar_t directory[MAX_PATH] = {};
  GetSystemDirectoryW(directory, MAX_PATH);
  return directory;
}

std::wstring ProgramFolder() {
  wchar_t program[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, program, MAX_PATH);
  std::wstring folder = program;
  folder.erase(folder.find_last_of(L'\\') + 1);
  return folder;
}

std::wstring VersionedDll(const std::wstring& name) {
  return ProgramFolder() + L"versioned\\ver_" + name + L".dll";
}

ScopedSystemFile::ScopedSystemFile(const std::wstring& name, const std::wstring& source, long long unixTime)
    : _Path(SystemDirectory() + L"\\" + name), _Saved(_Path + L".qorsaved") {
  if (Exists(_Path) && !MoveFileW(_Path.c_str(), _Saved.c_str())) return;
  if (!source.empty()) {
    _Placed = CopyFileW(source.c_str(), _Path.c_str(), FALSE) != FALSE;
    return;
  }
  HANDLE file =
      CreateFileW(_Path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, "no version resource\n", 20, &written, nullptr);
  FILETIME time = FileTimeOf(unixTime);
  _Placed = SetFileTime(file, &time, &time, &time) != FALSE;
  CloseHandle(file);
}

ScopedSystemFile::~ScopedSystemFile() {
  DeleteFileW(_Path.c_str());
  if (Exists(_Saved)) MoveFileW(_Saved.c_str(), _Path.c_str());
}

ScopedMissingSystemFile::ScopedMissingSystemFile(const std::wstring& name)
    : _Path(SystemDirectory() + L"\\" + name), _Saved(_Path + L".qorsaved") {
  _Moved = MoveFileW(_Path.c_str(), _Saved.c_str()) != FALSE;
}

ScopedMissingSystemFile::~ScopedMissingSystemFile() {
  if (_Moved) MoveFileW(_Saved.c_str(), _Path.c_str());
}

}  // namespace winetest
