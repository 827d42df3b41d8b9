// Which path of the adapter enumeration produced an outcome, told from the outcome alone.
#pragma once

#include <cctype>
#include <string>
#include <vector>

namespace dumpconfig {

// The outcome of CheckNetworkAdapterEx called with empty lists. The registry path writes its
// own failure codes and upper-case addresses beside the cards' descriptions; the NetBIOS path
// writes 254, 255, -2 and -3, and appends at most one lower-case address with an empty
// description. Only a single digit-only address with an empty description under status 1
// fits both; that case is reported as such.
inline const char* NetworkPath(int status, const std::vector<std::string>& addresses,
                               const std::vector<std::string>& descriptions) {
  switch (status) {
    case -11:
    case -12:
    case -13:
    case -20:
    case -21:
    case -23:
      return "registry";
    case 254:
    case 255:
    case -2:
    case -3:
      return "NetBIOS";
    default:
      break;
  }
  // The registry walk hands every empty result over to NetBIOS.
  if (addresses.empty()) return "NetBIOS";
  if (addresses.size() > 1 || descriptions.size() != 1 || !descriptions[0].empty()) return "registry";
  for (char c : addresses[0]) {
    if (std::islower(static_cast<unsigned char>(c))) return "NetBIOS";
    if (std::isupper(static_cast<unsigned char>(c))) return "registry";
  }
  return "registry or NetBIOS";
}

}  // namespace dumpconfig
