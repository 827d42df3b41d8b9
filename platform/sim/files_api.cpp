// GetSystemDirectoryW and GetFileAttributesExW over the simulated file system.
#include <cstdint>
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/files.h"

using sim::Call;
using sim::Machine;

namespace {
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600LL;
constexpr std::uint64_t kTicksPerSecond = 10000000ull;

// Seconds since 1970 as a FILETIME: 100 ns intervals since 1601. A time that a FILETIME cannot
// hold, before 1601 or after its last tick, is held as the nearest it can.
FILETIME ToFileTime(std::int64_t unixSeconds) {
  constexpr std::uint64_t kLastSecond = UINT64_MAX / kTicksPerSecond;  // since 1601
  std::uint64_t ticks = 0;
  if (unixSeconds >= -kSecondsFrom1601To1970) {
    std::uint64_t seconds = static_cast<std::uint64_t>(unixSeconds) + kSecondsFrom1601To1970;
    ticks = seconds > kLastSecond ? UINT64_MAX : seconds * kTicksPerSecond;
  }
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}
}  // namespace

UINT WINAPI GetSystemDirectoryW(LPWSTR buffer, UINT chars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetSystemDirectoryW, &error)) return 0;
  const auto& directory = Machine::Current().files().systemDirectory;
  if (!directory) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return 0;
  }
  // Documented: the length without the NUL when it fits, else the size needed with it.
  if (buffer == nullptr || chars < directory->size() + 1) return static_cast<UINT>(directory->size() + 1);
  std::memcpy(buffer, directory->c_str(), (directory->size() + 1) * sizeof(WCHAR));
  return static_cast<UINT>(directory->size());
}

BOOL WINAPI GetFileAttributesExW(LPCWSTR path, GET_FILEEX_INFO_LEVELS level, LPVOID info) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetFileAttributesExW, &error)) return FALSE;
  if (path == nullptr || info == nullptr || level != GetFileExInfoStandard) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const sim::File* file = Machine::Current().files().Find(path);
  if (file == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(info);
  data->dwFileAttributes = file->directory ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
  data->ftCreationTime = data->ftLastAccessTime = data->ftLastWriteTime = ToFileTime(file->lastWriteTime);
  data->nFileSizeHigh = static_cast<DWORD>(file->size >> 32);
  data->nFileSizeLow = static_cast<DWORD>(file->size);
  return TRUE;
}
