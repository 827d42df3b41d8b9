#include "tools/dumpconfig/fleet/files.h"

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

}  // namespace dumpconfig
