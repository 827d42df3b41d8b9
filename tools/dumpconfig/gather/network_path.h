// Which path of the adapter enumeration produced an outcome, told from the outcome alone.
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include "QORDumpConfigStatus.h"
#include "tools/dumpconfig/gather/module_text.h"

namespace dumpconfig {

// The outcome of CheckNetworkAdapterEx called with empty lists. The registry path writes its
// own failure codes and upper-case addresses beside the cards' descriptions; the NetBIOS path
// writes Ethernet, TokenRing, ResetFailed and AdapterStatusFailed, and appends at most one
// lower-case address with an empty description. Only a single digit-only address with an empty
// description under status 1 (AddressRead, or NoLanaOrOtherAdapter) fits both; that case is
// reported as such.
inline const char* NetworkPath(int status, const std::vector<std::string>& addresses,
                               const std::vector<std::string>& descriptions) {
  using Check = QORNetworkCheck;
  switch (status) {
    case Check::WrongAddressLength:
    case Check::QueryFailed:
    case Check::DeviceNotOpened:
    case Check::CardsKeyNotOpened:
    case Check::AdapterKeyNotOpened:
    case Check::ServiceNameNotRead:
      return "registry";
    case Check::Ethernet:
    case Check::TokenRing:
    case Check::ResetFailed:
    case Check::AdapterStatusFailed:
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

// The meaning of a status in the words of the path that wrote it; where the outcome fits both
// paths, both.
inline std::string NetworkStatusMeaning(int status, const std::string& path) {
  const std::string registry = StatusMeaning(QORNetworkCheck::RegistryStatuses, status);
  const std::string netbios = StatusMeaning(QORNetworkCheck::NetbiosStatuses, status);
  if (path == "registry") return registry;
  if (path == "NetBIOS") return netbios;
  return registry + "; by NetBIOS: " + netbios;
}

}  // namespace dumpconfig
