#include "tools/dumpconfig/fleet/files.h"

#include <algorithm>

namespace dumpconfig {

std::string TemporaryPath(const std::string& path, unsigned long process, unsigned attempt) {
  std::size_t slash = path.find_last_of("/\\");
  std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, nameStart) + "." + path.substr(nameStart) + "." + std::to_string(process) + "-" +
         std::to_string(attempt) + ".tmp";
}

std::string TooLarge(std::size_t limit) {
  return "it is larger than " + std::to_string(limit >> 20) + " MiB";
}

bool ReadInto(std::string& bytes, std::size_t expected, std::size_t limit,
              const std::function<long long(char* into, std::size_t room)>& read) {
  // Reading straight into the bytes: a chunk on the stack between would cost each of a merge's
  // threads sixteen pages to touch for its first report.
  const std::size_t most = limit < kNoLimit ? limit + 1 : limit;
  bytes.resize(std::min(expected, most - 1) + 1);
  std::size_t size = 0;
  for (;;) {
    if (size == bytes.size()) {  // full: more room, never past `most`, never less than is held
      if (size == most) break;
      const std::size_t grown = size < most / 2 ? std::max<std::size_t>(size * 2, 65536) : most;
      bytes.resize(std::min(grown, most));
    }
    const long long got = read(&bytes[size], bytes.size() - size);
    if (got <= 0) {
      bytes.resize(size);
      return got == 0;
    }
    size += static_cast<std::size_t>(got);
  }
  bytes.resize(size);
  return true;
}

}  // namespace dumpconfig
