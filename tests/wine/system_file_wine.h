// Files of the prefix's system32 that a test puts in place or takes away for its own duration.
#pragma once

#include <string>

#include "platform/win32.h"

namespace winetest {

std::wstring SystemDirectory();
// The folder of the test program, bin\ of the build, with its trailing backslash.
std::wstring ProgramFolder();
// A DLL of bin\versioned, built with windres: ver_<name>.dll.
std::wstring VersionedDll(const std::wstring& name);

// Puts a file into system32 under `name` for the life of the object: a copy of `source`, or,
// when `source` is empty, a small file without version resource whose last-write time is
// `unixTime`. Whatever was there before is put back afterwards.
class ScopedSystemFile {
 public:
  ScopedSystemFile(const std::wstring& name, const std::wstring& source, long long unixTime = 0);
  ~ScopedSystemFile();
  ScopedSystemFile(const ScopedSystemFile&) = delete;
  ScopedSystemFile& operator=(const ScopedSystemFile&) = delete;

  bool IsPlaced() const { return _Placed; }

 private:
  std::wstring _Path;
  std::wstring _Saved;
  bool _Placed = false;
};

// Takes a system32 file away for the life of the object.
class ScopedMissingSystemFile {
 public:
  explicit ScopedMissingSystemFile(const std::wstring& name);
  ~ScopedMissingSystemFile();
  ScopedMissingSystemFile(const ScopedMissingSystemFile&) = delete;
  ScopedMissingSystemFile& operator=(const ScopedMissingSystemFile&) = delete;

 private:
  std::wstring _Path;
  std::wstring _Saved;
  bool _Moved = false;
};

}  // namespace winetest
