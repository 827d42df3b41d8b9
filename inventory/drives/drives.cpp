#include "inventory/drives/drives.h"

#include "platform/text.h"
#include "platform/win32.h"

namespace inventory {

namespace {

// Each root is "X:\" and its NUL; one more NUL ends the list: room for every letter.
constexpr DWORD kRootsCapacity = 26 * 4 + 1;

// A text the system wrote into `units`, up to its NUL, never past the buffer.
template <std::size_t N>
std::u16string BufferText(const WCHAR (&units)[N]) {
  return qor::TextFromBytes(reinterpret_cast<const BYTE*>(units), sizeof units);
}

Read<Volume> ReadVolume(const WCHAR* root) {
  WCHAR label[MAX_PATH + 1];
  WCHAR fileSystem[MAX_PATH + 1];
  if (!GetVolumeInformationW(root, label, MAX_PATH + 1, nullptr, nullptr, nullptr, fileSystem, MAX_PATH + 1))
    return Failure::Of("GetVolumeInformationW", GetLastError());
  return Volume{BufferText(label), BufferText(fileSystem)};
}

Read<Space> ReadSpace(const WCHAR* root) {
  ULARGE_INTEGER freeToCaller{}, total{}, free{};
  if (!GetDiskFreeSpaceExW(root, &freeToCaller, &total, &free))
    return Failure::Of("GetDiskFreeSpaceExW", GetLastError());
  return Space{total.QuadPart, free.QuadPart, freeToCaller.QuadPart};
}

char UpperLetter(WCHAR unit) {
  if (unit >= 'a' && unit <= 'z') return static_cast<char>(unit - 'a' + 'A');
  if (unit >= 'A' && unit <= 'Z') return static_cast<char>(unit);
  return 0;
}

Read<char> ReadSystemDrive() {
  WCHAR directory[MAX_PATH + 1];
  UINT length = GetSystemWindowsDirectoryW(directory, MAX_PATH + 1);
  if (length == 0) return Failure::Of("GetSystemWindowsDirectoryW", GetLastError());
  if (length > MAX_PATH) return Failure::Because("the Windows directory is longer than a path");
  char letter = UpperLetter(directory[0]);
  if (letter == 0 || length < 2 || directory[1] != ':')
    return Failure::Because("the Windows directory is on no drive letter");
  return letter;
}

}  // namespace

Read<Drives> ReadDrives() {
  WCHAR roots[kRootsCapacity];
  DWORD length = GetLogicalDriveStringsW(kRootsCapacity, roots);
  if (length == 0) return Failure::Of("GetLogicalDriveStringsW", GetLastError());
  if (length >= kRootsCapacity)
    return Failure::Because("the system lists more drives than there are letters");
  Drives drives;
  // Each entry up to its NUL; only the "X:\" form names a drive.
  for (DWORD at = 0; at < length;) {
    const WCHAR* root = roots + at;
    DWORD units = 0;
    while (at + units < length && root[units] != 0) ++units;
    at += units + 1;
    const char letter = UpperLetter(root[0]);
    if (units != 3 || letter == 0 || root[1] != ':' || root[2] != '\\') continue;
    if (GetDriveTypeW(root) != DRIVE_FIXED) continue;
    drives.fixed.push_back(FixedDrive{letter, ReadVolume(root), ReadSpace(root)});
  }
  drives.systemDrive = ReadSystemDrive();
  return drives;
}

const FixedDrive* SystemDrive(const Drives& drives) {
  if (!drives.systemDrive.HasValue()) return nullptr;
  for (const FixedDrive& drive : drives.fixed)
    if (drive.letter == *drives.systemDrive) return &drive;
  return nullptr;
}

}  // namespace inventory
