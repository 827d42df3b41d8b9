#include <algorithm>
#include <string>
#include <vector>

#include "tools/dumpconfig/gather/gather.h"
#include "tools/dumpconfig/gather/module_text.h"
#include "tools/dumpconfig/gather/network_path.h"

namespace dumpconfig {

namespace {

std::vector<std::string> Items(const QORListValQORUnicodeString& list) {
  std::vector<std::string> items;
  for (int index = 1; index <= list.Size(); ++index) items.push_back(Text(list[index]));
  return items;
}

Reading TextOrAbsent(const std::string& text, const char* whyAbsent) {
  return text.empty() ? Reading{Absent{}, whyAbsent} : Reading{text, ""};
}

void IndexedRows(TableValues& table, const char* column, const std::vector<std::string>& items,
                 const char* none) {
  table.present = true;
  for (std::size_t at = 0; at < items.size(); ++at)
    table.AddRow(std::to_string(at)).Cell(column) = TextOrAbsent(items[at], none);
}

}  // namespace

void GatherNetwork(GatherContext& context, SectionValues& network) {
  QORDumpConfig& config = context.Module();
  int status = 0;
  QORRawCollint unused(0);
  QORListValQORUnicodeString addressList;
  QORListValQORUnicodeString descriptionList;
  config.CheckNetworkAdapterEx(status, unused, addressList, descriptionList);
  const std::vector<std::string> addresses = Items(addressList);
  const std::vector<std::string> descriptions = Items(descriptionList);
  const std::string path = NetworkPath(status, addresses, descriptions);

  network.Fact("path") = Reading{path, ""};
  network.Fact("status") = Reading{static_cast<std::int64_t>(status), NetworkStatusMeaning(status, path)};
  network.Fact("address_found") =
      Reading{std::any_of(addresses.begin(), addresses.end(), [](const auto& a) { return !a.empty(); }), ""};
  network.Fact("adapter_count") =
      Reading{static_cast<std::int64_t>(std::max(addresses.size(), descriptions.size())), ""};
  if (addresses.size() == descriptions.size()) {
    TableValues& adapters = network.Table("adapters");
    adapters.present = true;
    adapters.remark = "no adapter listed";
    for (std::size_t at = 0; at < addresses.size(); ++at) {
      RowValues& row = adapters.AddRow(std::to_string(at));
      row.Cell("description") = TextOrAbsent(descriptions[at], "none");
      row.Cell("address") = TextOrAbsent(addresses[at], "none read");
    }
  } else {
    // An adapter without a readable description, or a walk that stopped part-way, leaves lists
    // that do not pair up; each is shown as it is.
    IndexedRows(network.Table("descriptions"), "description", descriptions, "none");
    IndexedRows(network.Table("addresses"), "address", addresses, "none read");
  }
}

}  // namespace dumpconfig
