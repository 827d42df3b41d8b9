// The drive and volume calls over the simulated drives.
#include <algorithm>
#include <cstring>
#include <string>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/storage.h"

using sim::Call;
using sim::Machine;

namespace {

BOOL Failure(DWORD error) {
  SetLastError(error);
  return FALSE;
}

// A text into a buffer of `chars` units: false when it does not fit with its NUL.
bool CopyText(const std::u16string& text, LPWSTR buffer, DWORD chars) {
  if (buffer == nullptr) return true;  // not asked for
  if (chars < text.size() + 1) return false;
  std::memcpy(buffer, text.c_str(), (text.size() + 1) * sizeof(WCHAR));
  return true;
}

}  // namespace

DWORD WINAPI GetLogicalDriveStringsW(DWORD chars, LPWSTR buffer) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetLogicalDriveStringsW, &error)) return 0;
  std::u16string roots;
  for (const sim::Drive& drive : Machine::Current().drives().All()) {
    roots += drive.letter;
    roots += u":\\";
    roots += u'\0';
  }
  // Documented: the length without the final NUL when it fits, else the size needed with it.
  if (buffer == nullptr || chars < roots.size() + 1) return static_cast<DWORD>(roots.size() + 1);
  std::memcpy(buffer, roots.data(), roots.size() * sizeof(WCHAR));
  buffer[roots.size()] = 0;
  return static_cast<DWORD>(roots.size());
}

UINT WINAPI GetDriveTypeW(LPCWSTR root) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDriveTypeW, &error)) return DRIVE_UNKNOWN;
  const sim::Drive* drive = Machine::Current().drives().FromRoot(root);
  return drive == nullptr ? DRIVE_NO_ROOT_DIR : drive->type;
}

BOOL WINAPI GetVolumeInformationW(LPCWSTR root, LPWSTR name, DWORD nameChars, LPDWORD serial,
                                  LPDWORD maximumComponentLength, LPDWORD flags, LPWSTR fileSystem,
                                  DWORD fileSystemChars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetVolumeInformationW, &error)) return FALSE;
  const sim::Drive* drive = Machine::Current().drives().FromRoot(root);
  if (drive == nullptr) return Failure(ERROR_PATH_NOT_FOUND);
  if (drive->volumeError != 0) return Failure(drive->volumeError);
  if (!CopyText(drive->label, name, nameChars) || !CopyText(drive->fileSystem, fileSystem, fileSystemChars))
    return Failure(ERROR_INSUFFICIENT_BUFFER);
  if (serial != nullptr) *serial = drive->serial;
  if (maximumComponentLength != nullptr) *maximumComponentLength = 255;
  if (flags != nullptr) *flags = 0;
  return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directory, PULARGE_INTEGER freeToCaller, PULARGE_INTEGER total,
                                PULARGE_INTEGER free) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDiskFreeSpaceExW, &error)) return FALSE;
  const sim::Drive* drive = Machine::Current().drives().FromRoot(directory);
  if (drive == nullptr) return Failure(ERROR_PATH_NOT_FOUND);
  if (drive->spaceError != 0) return Failure(drive->spaceError);
  if (freeToCaller != nullptr) freeToCaller->QuadPart = drive->freeToCallerBytes;
  if (total != nullptr) total->QuadPart = drive->totalBytes;
  if (free != nullptr) free->QuadPart = drive->freeBytes;
  return TRUE;
}

UINT WINAPI GetSystemWindowsDirectoryW(LPWSTR buffer, UINT chars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetSystemWindowsDirectoryW, &error)) return 0;
  const std::u16string& directory = Machine::Current().drives().windowsDirectory;
  if (directory.empty()) return Failure(ERROR_PATH_NOT_FOUND);
  // Documented as GetSystemDirectoryW: the length without the NUL when it fits, else the size.
  if (buffer == nullptr || chars < directory.size() + 1) return static_cast<UINT>(directory.size() + 1);
  std::memcpy(buffer, directory.c_str(), (directory.size() + 1) * sizeof(WCHAR));
  return static_cast<UINT>(directory.size());
}
