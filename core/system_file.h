// Files of the system directory as the version probe and the DLL check name and describe them.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/win32.h"

namespace qor {

// The longest 8-bit path the module forms; a longer one names a file that counts as missing.
constexpr std::size_t kMaxPath8 = 255;

// A path in its 8-bit form and widened byte by byte (platform/text.h), both zero-terminated,
// held without the heap.
struct SystemFilePath {
  char narrow[kMaxPath8 + 1];
  WCHAR wide[kMaxPath8 + 1];
};

// The system directory as 8-bit text (the low byte of each unit, up to the first that is zero)
// followed by "\", asked for once when made.
class SystemDirectory {
 public:
  SystemDirectory();

  // The directory and the name as one path; none when there is no directory or the path would
  // exceed 255 characters, so such a file counts as missing.
  std::optional<SystemFilePath> PathOf(std::string_view name) const;

 private:
  std::optional<std::string> _Prefix;
};

// The file's last-write time in seconds since 1970 UTC through QORGetFileInfo; none when it
// cannot describe the file.
std::optional<long long> FileTime(const SystemFilePath& path);

// The four 16-bit halves of a fixed file version joined by ".".
std::string DottedVersion(DWORD versionMS, DWORD versionLS);

}  // namespace qor
