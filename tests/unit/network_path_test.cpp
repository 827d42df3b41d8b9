// dumpconfig's naming of the enumeration path from an outcome.
#include "network_path.h"

#include <gtest/gtest.h>

namespace {

struct PathCase {
  int status;
  std::vector<std::string> addresses;
  std::vector<std::string> descriptions;
  const char* path;
};

TEST(NetworkPathTest, NamedFromStatusCaseAndDescriptions) {
  const PathCase cases[] = {
      {-20, {}, {}, "registry"},
      {-11, {""}, {"card"}, "registry"},
      {-23, {}, {"card"}, "registry"},
      {1, {"", "02-FC-00-00-00-01"}, {"lo", "eth0"}, "registry"},
      {1, {"00-1A-2B-3C-4D-5E"}, {""}, "registry"},
      {1, {"00-11-22-33-44-55"}, {}, "registry"},
      {254, {"00-1a-2b-3c-4d-5e"}, {""}, "NetBIOS"},
      {-2, {}, {}, "NetBIOS"},
      {1, {}, {}, "NetBIOS"},
      {0, {}, {}, "NetBIOS"},
      {1, {"00-1a-2b-3c-4d-5e"}, {""}, "NetBIOS"},
      {1, {"00-11-22-33-44-55"}, {""}, "registry or NetBIOS"},
  };
  for (const auto& c : cases)
    EXPECT_STREQ(dumpconfig::NetworkPath(c.status, c.addresses, c.descriptions), c.path)
        << c.status << " " << (c.addresses.empty() ? "" : c.addresses[0]);
}

TEST(NetworkStatusMeaningTest, EachStatusInTheWordsOfItsPath) {
  for (const QORStatusInfo& status : QORNetworkCheck::RegistryStatuses)
    EXPECT_EQ(dumpconfig::NetworkStatusMeaning(status.Value, "registry"), status.Meaning);
  for (const QORStatusInfo& status : QORNetworkCheck::NetbiosStatuses)
    EXPECT_EQ(dumpconfig::NetworkStatusMeaning(status.Value, "NetBIOS"), status.Meaning);
  EXPECT_EQ(dumpconfig::NetworkStatusMeaning(QORNetworkCheck::AddressRead, "registry or NetBIOS"),
            "an address was read from a driver; by NetBIOS: no LANA listed, or an adapter of another type");
}

}  // namespace
