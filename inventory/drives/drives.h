// Every fixed drive: its volume, its size and free space; and the drive that holds Windows, so
// that a rule can ask for free space on it without knowing its letter.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "inventory/common/read.h"

namespace inventory {

struct Volume {
  std::u16string label;       // empty for a volume without one
  std::u16string fileSystem;  // "NTFS", "FAT32", ...
};

struct Space {
  std::uint64_t totalBytes = 0;
  std::uint64_t freeBytes = 0;
  std::uint64_t freeToCallerBytes = 0;  // what this user may still write, under quotas
};

// A drive's figures are asked one by one, so a drive that went away after the listing (error 3)
// or holds no medium (21) reads as missing with that reason, and the other drives are unharmed.
struct FixedDrive {
  char letter = 0;  // 'C'
  Read<Volume> volume;
  Read<Space> space;
};

struct Drives {
  std::vector<FixedDrive> fixed;  // in the order the system lists them
  Read<char> systemDrive;         // the letter of the Windows directory's drive
};

// Missing when the system's list of drives cannot be had.
Read<Drives> ReadDrives();

// The entry of the system drive, or null when it is unknown or not a fixed drive.
const FixedDrive* SystemDrive(const Drives& drives);

}  // namespace inventory
