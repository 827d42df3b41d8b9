// Files of the system directory as the version probe and the DLL check name and describe them.
#pragma once

#include <optional>
#include <string>

#include "platform/win32.h"

namespace qor {

// The system directory as 8-bit text (the low byte of each unit, up to the first that is zero)
// followed by "\"; none when the directory cannot be obtained.
std::optional<std::string> SystemDirectoryPrefix();

// Prefix and name as one 8-bit path; none when there is no prefix or the path would exceed
// 255 characters, so such a file counts as missing.
std::optional<std::string> SystemFilePath(const std::optional<std::string>& prefix, const std::string& name);

// The file's last-write time in seconds since 1970 UTC through QORGetFileInfo; none when it
// cannot describe the file.
std::optional<long long> FileTime(const std::string& path);

// The four 16-bit halves of a fixed file version joined by ".".
std::string DottedVersion(DWORD versionMS, DWORD versionLS);

}  // namespace qor
