#include "fleet/fleet_reader.h"

namespace dumpconfig {

std::string HostKey(const std::string& host) {
  std::string key = host;
  for (char& c : key)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return key;
}

}  // namespace dumpconfig
