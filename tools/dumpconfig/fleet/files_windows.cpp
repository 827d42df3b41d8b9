// The files of a report on Windows.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "tools/dumpconfig/fleet/files.h"
#include "tools/dumpconfig/text/text_encoding.h"

namespace dumpconfig {

namespace {
constexpr unsigned kAttempts = 100;
// A rename over a report that a reader has open fails (with or without delete sharing); it is
// tried again for about a second before the run gives up and leaves the earlier report.
constexpr unsigned kRenameTries = 20;
constexpr DWORD kRenamePauseMs = 50;

struct HandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

Handle Hold(HANDLE handle) { return Handle(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }

std::wstring Wide(const std::string& utf8) { return std::filesystem::u8path(utf8).wstring(); }

// The last error, never 0 after a call that failed.
DWORD Failed() {
  DWORD error = GetLastError();
  return error == 0 ? ERROR_WRITE_FAULT : error;
}

bool WriteAll(HANDLE file, std::string_view bytes) {
  while (!bytes.empty()) {
    DWORD chunk = bytes.size() > 0x40000000 ? 0x40000000 : static_cast<DWORD>(bytes.size());
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr) || written == 0) return false;
    bytes.remove_prefix(written);
  }
  return true;
}

bool Rename(const std::wstring& from, const std::wstring& to) {
  for (unsigned attempt = 0;; ++attempt) {
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
      return true;
    DWORD error = GetLastError();
    if ((error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED) || attempt + 1 == kRenameTries)
      return false;
    Sleep(kRenamePauseMs);
  }
}
}  // namespace

std::string SystemReason(unsigned long error) {
  wchar_t* text = nullptr;
  DWORD units = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
      error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::unique_ptr<wchar_t, decltype(&LocalFree)> held(text, &LocalFree);
  if (units == 0) return "error " + std::to_string(error);
  while (units > 0 && (text[units - 1] == L'\r' || text[units - 1] == L'\n' || text[units - 1] == L'.' ||
                       text[units - 1] == L' '))
    --units;
  return Utf16ToUtf8(std::u16string(text, text + units));
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::wstring target = Wide(path);
  std::wstring temporary;
  Handle file;
  // CREATE_NEW: a file of that name left by another writer is never written into.
  for (unsigned attempt = 0; !file && attempt < kAttempts; ++attempt) {
    temporary = Wide(TemporaryPath(path, GetCurrentProcessId(), attempt));
    file = Hold(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                            nullptr));
    if (!file && GetLastError() != ERROR_FILE_EXISTS) return SystemReason(GetLastError());
  }
  if (!file) return SystemReason(ERROR_FILE_EXISTS);
  DWORD error = 0;
  if (!WriteAll(file.get(), bytes) || !FlushFileBuffers(file.get())) error = Failed();
  file.reset();
  if (error == 0 && !Rename(temporary, target)) error = Failed();
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return SystemReason(error);
  }
  return {};
}

std::string ReadWholeFile(const std::string& path, std::string& bytes, std::size_t limit) {
  Handle file = Hold(CreateFileW(Wide(path).c_str(), GENERIC_READ,
                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                 OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return SystemReason(GetLastError());
  LARGE_INTEGER size;
  const std::size_t expected =
      GetFileSizeEx(file.get(), &size) && size.QuadPart >= 0 ? static_cast<std::size_t>(size.QuadPart) : 0;
  DWORD error = 0;
  const bool read = ReadInto(bytes, expected, limit, [&](char* into, std::size_t room) -> long long {
    DWORD got = 0;
    if (ReadFile(file.get(), into, static_cast<DWORD>(std::min<std::size_t>(room, 1u << 30)), &got, nullptr))
      return got;
    error = GetLastError();
    return -1;
  });
  if (!read) return SystemReason(error);
  return bytes.size() > limit ? TooLarge(limit) : std::string();
}

std::string ListFolder(const std::string& path, std::vector<FolderEntry>& entries, bool& denied) {
  WIN32_FIND_DATAW found;
  // The basic information in large fetches: a folder of thousands of reports in few calls.
  HANDLE search = FindFirstFileExW((Wide(path) + L"\\*").c_str(), FindExInfoBasic, &found,
                                   FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    denied = GetLastError() == ERROR_ACCESS_DENIED;
    return SystemReason(GetLastError());
  }
  std::unique_ptr<void, decltype(&FindClose)> held(search, &FindClose);
  do {
    const std::wstring name = found.cFileName;
    if (name == L"." || name == L"..") continue;
    const bool folder = (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // A folder that is a link (a junction, a symbolic link) is not walked into.
    if (folder && (found.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) continue;
    entries.push_back({Utf16ToUtf8(std::u16string(name.begin(), name.end())), folder});
  } while (FindNextFileW(search, &found));
  const DWORD error = GetLastError();
  denied = error == ERROR_ACCESS_DENIED;
  return error == ERROR_NO_MORE_FILES ? std::string() : SystemReason(error);
}

void KeepLineEnds() { _setmode(_fileno(stdout), _O_BINARY); }

}  // namespace dumpconfig
