// The .NET runtimes are the version folders of shared\Microsoft.NETCore.App in the dotnet folder
// of Program Files, where the installers put them and from where the dotnet host lists them.
#include <vector>

#include "inventory/runtimes/runtimes.h"
#include "platform/scoped_find.h"
#include "platform/text.h"

namespace inventory {

namespace {

// How often a value that changed between asking its size and reading it is asked for again.
constexpr int kVariableAttempts = 3;

Read<qor::WideText> ProgramFiles() {
  DWORD units = 0;
  qor::WideText folder;
  for (int attempt = 0; attempt < kVariableAttempts; ++attempt) {
    folder.resize(units);
    // With room enough the length without the NUL comes back, else the room needed with it.
    const DWORD answer =
        GetEnvironmentVariableW(QOR_W("ProgramFiles"), units == 0 ? nullptr : folder.data(), units);
    if (answer == 0) return Failure::Of("GetEnvironmentVariableW", GetLastError());
    if (answer < units) {
      folder.resize(answer);
      return folder;
    }
    units = answer;
  }
  return Failure::Because("the Program Files folder kept changing while it was read");
}

bool IsDotEntry(const std::u16string& name) { return name == u"." || name == u".."; }

}  // namespace

Read<std::vector<std::u16string>> ReadDotNetRuntimes() {
  Read<qor::WideText> folder = ProgramFiles();
  if (!folder.HasValue()) return folder.failure;
  const qor::WideText pattern = *folder + QOR_W("\\dotnet\\shared\\Microsoft.NETCore.App\\*");
  WIN32_FIND_DATAW entry{};
  qor::ScopedFind listing(FindFirstFileW(pattern.c_str(), &entry));
  std::vector<std::u16string> versions;
  if (!listing.IsValid()) {
    const DWORD error = GetLastError();
    // No such folder: no .NET runtime is installed.
    if (error == ERROR_PATH_NOT_FOUND || error == ERROR_FILE_NOT_FOUND) return versions;
    return Failure::Of("FindFirstFileW", error);
  }
  for (;;) {
    std::u16string name =
        qor::TextFromBytes(reinterpret_cast<const BYTE*>(entry.cFileName), sizeof(entry.cFileName));
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && !name.empty() && !IsDotEntry(name))
      versions.push_back(std::move(name));
    if (!FindNextFileW(listing.Get(), &entry)) break;
  }
  if (const DWORD error = GetLastError(); error != ERROR_NO_MORE_FILES)
    return Failure::Of("FindNextFileW", error);
  return versions;
}

}  // namespace inventory
