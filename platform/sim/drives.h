// The simulated machine's logical drives, as the drive and volume calls answer them.
#pragma once

#include <string>
#include <vector>

#include "platform/sim/win32/storage.h"

namespace sim {

struct Drive {
  char16_t letter = u'C';
  UINT type = DRIVE_FIXED;
  std::u16string label;
  std::u16string fileSystem = u"NTFS";
  DWORD serial = 0;
  ULONGLONG totalBytes = 0;
  ULONGLONG freeBytes = 0;
  ULONGLONG freeToCallerBytes = 0;  // less than free under a quota
  // Non-zero: GetVolumeInformationW and GetDiskFreeSpaceExW fail with it, as for a drive that
  // went away after it was listed (3) or holds no medium (21).
  DWORD volumeError = 0;
  DWORD spaceError = 0;
};

class Drives {
 public:
  // Adds or replaces the drive of `drive.letter`; the list stays in letter order.
  Drive& Add(Drive drive);
  void Remove(char16_t letter);
  // The drive a root such as "C:\" names (letter without case), or null.
  Drive* FromRoot(const WCHAR* root);
  const std::vector<Drive>& All() const { return _Drives; }

  // What GetSystemWindowsDirectoryW answers; empty: it fails.
  std::u16string windowsDirectory = u"C:\\Windows";

 private:
  std::vector<Drive> _Drives;
};

}  // namespace sim
