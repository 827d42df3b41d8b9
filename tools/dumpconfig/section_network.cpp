#include <algorithm>
#include <string>
#include <vector>

#include "network_path.h"
#include "sections.h"

namespace dumpconfig {

namespace {

std::vector<std::string> Items(const QORListValQORUnicodeString& list) {
  std::vector<std::string> items;
  for (int index = 1; index <= list.Size(); ++index) items.push_back(Text(list[index]));
  return items;
}

std::string Meaning(int status, bool registry, bool anyAddress) {
  switch (status) {
    case 1:
      if (registry) return "an address was read from a driver";
      return anyAddress ? "an adapter of another type" : "no LANA listed";
    case 254:
      return "Ethernet";
    case 255:
      return "Token Ring";
    case 0:
      return "no new address";
    case -2:
      return "reset of a LANA failed";
    case -3:
      return "adapter status request failed";
    case -11:
      return "no address read; a driver answered with other than 6 bytes";
    case -12:
      return "no address read; a driver query failed";
    case -13:
      return "no address read; a device could not be opened";
    case -20:
      return "network-cards key cannot be opened";
    case -21:
      return "an adapter's key cannot be opened";
    case -23:
      return "an adapter's service name cannot be read";
    default:
      return "unknown";
  }
}

std::vector<Json> Rows(const std::string& key, const std::vector<std::string>& items) {
  std::vector<Json> rows;
  for (const std::string& item : items) rows.push_back(Json{{key, item}});
  return rows;
}

}  // namespace

void AddNetwork(QORDumpConfig& config, Report& report) {
  int status = 0;
  QORRawCollint unused(0);
  QORListValQORUnicodeString addressList;
  QORListValQORUnicodeString descriptionList;
  config.CheckNetworkAdapterEx(status, unused, addressList, descriptionList);
  std::vector<std::string> addresses = Items(addressList);
  std::vector<std::string> descriptions = Items(descriptionList);
  std::string path = NetworkPath(status, addresses, descriptions);
  bool anyAddress = std::any_of(addresses.begin(), addresses.end(), [](const auto& a) { return !a.empty(); });

  report.Section("network", "Network adapters");
  report.Field("path", "Found by", path);
  report.Status("status", "Status", status, Meaning(status, path == "registry", !addresses.empty()));
  if (addresses.size() == descriptions.size()) {
    std::vector<Json> rows;
    for (std::size_t at = 0; at < addresses.size(); ++at)
      rows.push_back(Json{{"description", descriptions[at]}, {"address", addresses[at]}});
    report.Table("adapters", {{"description", "Description"}, {"address", "Hardware address"}}, rows);
  } else {
    // An adapter without a readable description, or a walk that stopped part-way, leaves lists
    // that do not pair up; each is shown as it is.
    report.Table("descriptions", {{"description", "Description"}}, Rows("description", descriptions));
    report.Table("addresses", {{"address", "Hardware address"}}, Rows("address", addresses));
  }
  report.Check("network", anyAddress);
}

}  // namespace dumpconfig
