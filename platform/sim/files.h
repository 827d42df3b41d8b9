// The simulated file system: the system directory and the files in it.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace sim {

struct File {
  std::int64_t lastWriteTime = 0;  // seconds since 1970 UTC
  std::uint64_t size = 0;
};

class Files {
 public:
  // Empty when the machine has no system directory to report.
  std::optional<std::u16string> systemDirectory = std::u16string(u"C:\\windows\\system32");

  // Adds or replaces the file at a full path; a bare name is placed in the system directory.
  File& Add(std::u16string_view path, File file = {});
  void Remove(std::u16string_view path);
  const File* Find(std::u16string_view fullPath) const;

 private:
  std::u16string FullPath(std::u16string_view path) const;
  std::map<std::u16string, File> _Files;  // by lower-case full path
};

}  // namespace sim
