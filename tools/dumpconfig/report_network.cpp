#include <string>
#include <vector>

#include "network_path.h"
#include "report.h"

namespace dumpconfig {

namespace {

std::vector<std::string> Items(const QORListValQORUnicodeString& list) {
  std::vector<std::string> items;
  for (int index = 1; index <= list.Size(); ++index) items.push_back(list[index].ConvertToChar());
  return items;
}

std::string Shown(const std::string& text) { return text.empty() ? "(none)" : text; }

}  // namespace

void PrintNetwork(QORDumpConfig& config, std::ostream& out) {
  int status = 0;
  QORRawCollint unused(0);
  QORListValQORUnicodeString addressList;
  QORListValQORUnicodeString descriptionList;
  config.CheckNetworkAdapterEx(status, unused, addressList, descriptionList);
  std::vector<std::string> addresses = Items(addressList);
  std::vector<std::string> descriptions = Items(descriptionList);

  out << "Network adapters\n"
      << "  Found by             " << NetworkPath(status, addresses, descriptions) << "\n"
      << "  Status               " << status << "\n";
  if (addresses.size() == descriptions.size()) {
    for (std::size_t at = 0; at < addresses.size(); ++at)
      out << "  Adapter " << at + 1 << "\n"
          << "    Description        " << Shown(descriptions[at]) << "\n"
          << "    Hardware address   " << Shown(addresses[at]) << "\n";
    return;
  }
  // An adapter without a readable description, or a walk that stopped part-way, leaves lists
  // that do not pair up; each is shown as it is.
  for (const std::string& description : descriptions)
    out << "  Description          " << Shown(description) << "\n";
  for (const std::string& address : addresses) out << "  Hardware address     " << Shown(address) << "\n";
}

}  // namespace dumpconfig
