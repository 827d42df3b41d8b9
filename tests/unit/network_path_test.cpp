// dumpconfig's naming of the enumeration path from an outcome.
#include "tools/dumpconfig/gather/network_path.h"

#include <gtest/gtest.h>

#include "QORDumpConfigStatus.h"

namespace {

struct PathCase {
  int status;
  std::vector<std::string> addresses;
  std::vector<std::string> descriptions;
  const char* path;
};

TEST(NetworkPathTest, NamedFromStatusCaseAndDescriptions) {
  const PathCase cases[] = {
      {QORNetworkCheck::CardsKeyNotOpened, {}, {}, "registry"},
      {QORNetworkCheck::WrongAddressLength, {""}, {"card"}, "registry"},
      {QORNetworkCheck::ServiceNameNotRead, {}, {"card"}, "registry"},
      {QORNetworkCheck::AddressRead, {"", "02-FC-00-00-00-01"}, {"lo", "eth0"}, "registry"},
      {QORNetworkCheck::AddressRead, {"00-1A-2B-3C-4D-5E"}, {""}, "registry"},
      {QORNetworkCheck::AddressRead, {"00-11-22-33-44-55"}, {}, "registry"},
      {QORNetworkCheck::Ethernet, {"00-1a-2b-3c-4d-5e"}, {""}, "NetBIOS"},
      {QORNetworkCheck::ResetFailed, {}, {}, "NetBIOS"},
      {QORNetworkCheck::NoLanaOrOtherAdapter, {}, {}, "NetBIOS"},
      {QORNetworkCheck::NoNewAddress, {}, {}, "NetBIOS"},
      {QORNetworkCheck::NoLanaOrOtherAdapter, {"00-1a-2b-3c-4d-5e"}, {""}, "NetBIOS"},
      {QORNetworkCheck::AddressRead, {"00-11-22-33-44-55"}, {""}, "registry or NetBIOS"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << (c.addresses.empty() ? "" : c.addresses[0]));
    EXPECT_STREQ(dumpconfig::NetworkPath(c.status, c.addresses, c.descriptions), c.path);
  }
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
