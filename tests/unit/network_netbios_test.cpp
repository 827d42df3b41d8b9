// The NetBIOS fallback of CheckNetworkAdapterEx, and CheckNetworkAdapter over both paths.
#include <cstring>
#include <optional>

#include "network_fixture.h"

namespace {

using Strings = std::vector<std::string>;
using Address = std::array<UCHAR, 6>;

const Address kA = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const Address kB = {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
const Address kZero = {};
const char* const kTextA = "00-1a-2b-3c-4d-5e";
const char* const kTextB = "aa-bb-cc-dd-ee-ff";

// The registry path is not taken: the fallback runs straight from the version test.
class NetbiosTest : public NetworkTest {
 protected:
  NetbiosTest() { machine.system().reportedVersion.platform = VER_PLATFORM_WIN32_WINDOWS; }
};

struct LanaSetup {
  Address address;
  UCHAR type = 0xFE;
  UCHAR resetCode = NRC_GOODRET;
  UCHAR statusCode = NRC_GOODRET;
};

struct FallbackCase {
  const char* name;
  std::vector<LanaSetup> lanas;
  int status;
  Strings addresses;
};

TEST_F(NetbiosTest, StatusFollowsTheLastLanaThatChangedIt) {
  const FallbackCase cases[] = {
      {"no LANA listed", {}, QORNetworkCheck::NoLanaOrOtherAdapter, {}},
      {"one Ethernet adapter", {{kA}}, QORNetworkCheck::Ethernet, {kTextA}},
      {"Token Ring", {{kA, 0xFF}}, QORNetworkCheck::TokenRing, {kTextA}},
      {"another type", {{kA, 0x01}}, QORNetworkCheck::NoLanaOrOtherAdapter, {kTextA}},
      {"all-zero address first is skipped", {{kZero}}, QORNetworkCheck::NoNewAddress, {}},
      {"same address twice counts once", {{kA, 0xFE}, {kA, 0xFF}}, QORNetworkCheck::Ethernet, {kTextA}},
      {"Ethernet, then a reset fails",
       {{kA}, {kB, 0xFE, NRC_BRIDGE}},
       QORNetworkCheck::ResetFailed,
       {kTextA}},
      {"reset fails, then Token Ring",
       {{kA, 0xFE, NRC_SYSTEM}, {kB, 0xFF}},
       QORNetworkCheck::TokenRing,
       {kTextB}},
      {"status request fails",
       {{kA, 0xFE, NRC_GOODRET, NRC_INCOMP}},
       QORNetworkCheck::AdapterStatusFailed,
       {}},
      {"A, B, A: A accepted again, only the status changes",
       {{kA, 0xFE}, {kB, 0xFF}, {kA, 0x01}},
       QORNetworkCheck::NoLanaOrOtherAdapter,
       {kTextA}},
      {"zero after another address is new",
       {{kA, 0xFE}, {kZero, 0xFF}},
       QORNetworkCheck::TokenRing,
       {kTextA}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.system().reportedVersion.platform = VER_PLATFORM_WIN32_WINDOWS;
    UCHAR number = 5;
    for (const LanaSetup& setup : c.lanas) {
      sim::Lana lana;
      lana.number = number++;
      lana.address = setup.address;
      lana.adapterType = setup.type;
      lana.resetCode = setup.resetCode;
      lana.statusCode = setup.statusCode;
      m.network().lanas.push_back(lana);
    }
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.addresses, c.addresses);
    EXPECT_EQ(outcome.descriptions, Strings(c.addresses.size(), ""));
  }
}

// Answers of a few bytes, or of none: the buffers the fallback hands out hold whatever the
// answer did not fill as zeros.
TEST_F(NetbiosTest, ShortRawAnswersReadAsZeros) {
  const struct {
    const char* name;
    sim::Bytes enumAnswer;
    std::optional<sim::Bytes> statusAnswer;
    int status;
    Strings addresses;
  } cases[] = {
      {"no bytes listing the LANAs", {}, std::nullopt, QORNetworkCheck::NoLanaOrOtherAdapter, {}},
      {"a status record of no bytes", {1, 5}, sim::Bytes{}, QORNetworkCheck::NoNewAddress, {}},
      {"a status record of the address alone",
       {1, 5},
       sim::Bytes(kA.begin(), kA.end()),
       QORNetworkCheck::NoLanaOrOtherAdapter,
       {kTextA}},
  };
  for (const auto& c : cases) {
    sim::Machine m;
    m.system().reportedVersion.platform = VER_PLATFORM_WIN32_WINDOWS;
    sim::Lana lana;
    lana.number = 5;
    lana.address = kB;
    lana.statusAnswer = c.statusAnswer;
    m.network().lanas.push_back(lana);
    m.network().enumAnswer = c.enumAnswer;
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, c.status) << c.name;
    EXPECT_EQ(outcome.addresses, c.addresses) << c.name;
  }
}

TEST_F(NetbiosTest, EnumerationFailureGivesOneAndChangesNothing) {
  AddLana(0, kA);
  machine.network().enumCode = NRC_SYSTEM;
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::NoLanaOrOtherAdapter);
  EXPECT_TRUE(outcome.addresses.empty());
  EXPECT_TRUE(outcome.descriptions.empty());
  EXPECT_EQ(machine.Calls(sim::Call::Netbios), 1);
}

// netapi32 is loaded only for the fallback: the registry path never loads it, the fallback gives
// it back, and without it the fallback answers as a failed enumeration does.
TEST_F(NetbiosTest, Netapi32IsLoadedForTheFallbackAloneAndMayBeMissing) {
  const struct {
    const char* name;
    void (*machineWithout)(sim::Machine&);
  } cases[] = {
      {"netapi32 cannot be loaded", [](sim::Machine& m) { m.modules().Find(u"netapi32")->loadable = false; }},
      {"netapi32 exports no Netbios",
       [](sim::Machine& m) { m.modules().Find(u"netapi32")->exports.erase("Netbios"); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    m.system().reportedVersion.platform = VER_PLATFORM_WIN32_WINDOWS;
    c.machineWithout(m);
    sim::Lana lana;  // would give Ethernet, were NetBIOS there
    lana.address = kA;
    m.network().lanas.push_back(lana);
    QORListValQORUnicodeString addresses, descriptions;
    addresses.Append("caller");
    Outcome outcome = Run(addresses, descriptions);
    EXPECT_EQ(outcome.status, QORNetworkCheck::NoLanaOrOtherAdapter);
    EXPECT_EQ(outcome.addresses, Strings{"caller"});
    EXPECT_TRUE(outcome.descriptions.empty());
    EXPECT_EQ(m.Calls(sim::Call::Netbios), 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }

  AddLana(0, kA);
  EXPECT_EQ(Run().status, QORNetworkCheck::Ethernet);
  EXPECT_EQ(machine.Calls(sim::Call::LoadLibraryW), 1);
  EXPECT_EQ(machine.Calls(sim::Call::FreeLibrary), 1);
  ExpectNothingOpen();

  // Adapters listed in the registry: NetBIOS is not needed and netapi32 is not loaded.
  machine.system().reportedVersion.platform = VER_PLATFORM_WIN32_NT;
  AddCardWithDriver(u"1", u"Card", u"svc", {1, 2, 3, 4, 5, 6});
  EXPECT_EQ(Run().status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(machine.Calls(sim::Call::LoadLibraryW), 1);
}

TEST_F(NetbiosTest, CommandsAreSentAsDocumented) {
  AddLana(7, kA);
  AddLana(2, kB);
  Run();
  const auto& received = machine.network().received;
  ASSERT_EQ(received.size(), 5u);
  const UCHAR expected[][2] = {{NCBENUM, 0}, {NCBRESET, 7}, {NCBASTAT, 7}, {NCBRESET, 2}, {NCBASTAT, 2}};
  for (std::size_t at = 0; at < received.size(); ++at) {
    const NCB& ncb = received[at];
    EXPECT_EQ(ncb.ncb_command, expected[at][0]) << at;
    EXPECT_EQ(ncb.ncb_lana_num, expected[at][1]) << at;
    // Nothing but the documented fields is set: the rest of the block is zero.
    NCB rest = ncb;
    rest.ncb_command = 0;
    rest.ncb_lana_num = 0;
    rest.ncb_buffer = nullptr;
    rest.ncb_length = 0;
    std::memset(rest.ncb_callname, 0, sizeof(rest.ncb_callname));
    NCB zero;
    std::memset(&zero, 0, sizeof(zero));
    EXPECT_EQ(std::memcmp(&rest, &zero, sizeof(NCB)), 0) << at;
  }
  EXPECT_EQ(received[0].ncb_length, sizeof(LANA_ENUM));
  EXPECT_EQ(received[1].ncb_length, 0);
  EXPECT_EQ(received[1].ncb_buffer, nullptr);
  EXPECT_EQ(received[2].ncb_length, sizeof(ADAPTER_STATUS));
  EXPECT_EQ(std::memcmp(received[2].ncb_callname, "*               ", NCBNAMSZ), 0);
}

TEST_F(NetbiosTest, AllLanaPositionsOfAFullEnumerationAreVisited) {
  for (int number = 0; number <= MAX_LANA; ++number) AddLana(static_cast<UCHAR>(number), kZero);
  machine.network().lanas.back().address = kB;
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::Ethernet);
  EXPECT_EQ(outcome.addresses, Strings{kTextB});
  EXPECT_EQ(machine.Calls(sim::Call::Netbios), 1 + 2 * (MAX_LANA + 1));
}

TEST_F(NetbiosTest, CallerEntriesReceiveNothingButTheStatusIsSet) {
  AddLana(0, kA, 0xFF);
  QORListValQORUnicodeString addresses, descriptions;
  addresses.Append("caller");
  Outcome outcome = Run(addresses, descriptions);
  EXPECT_EQ(outcome.status, QORNetworkCheck::TokenRing);
  EXPECT_EQ(outcome.addresses, Strings{"caller"});
  EXPECT_TRUE(outcome.descriptions.empty());
}

class FirstAdapterTest : public NetworkTest {};

TEST_F(FirstAdapterTest, NoAddressLeavesTheCallersStringAndPassesTheStatus) {
  QORUnicodeString address("kept");
  int status = kUnwritten;
  config.CheckNetworkAdapter(status, address);  // no network-cards key
  EXPECT_EQ(status, QORNetworkCheck::CardsKeyNotOpened);
  EXPECT_STREQ(address.ConvertToChar(), "kept");

  machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kCards);
  AddLana(0, kZero);
  config.CheckNetworkAdapter(status, address);  // the fallback finds nothing new
  EXPECT_EQ(status, QORNetworkCheck::NoNewAddress);
  EXPECT_STREQ(address.ConvertToChar(), "kept");
  ExpectNothingOpen();
}

TEST_F(FirstAdapterTest, FirstEntryOfEitherPath) {
  AddCardWithDriver(u"1", u"First", u"svc1", {0xab, 1, 2, 3, 4, 5});
  AddCardWithDriver(u"2", u"Second", u"svc2", {6, 7, 8, 9, 10, 11});
  QORUnicodeString address("old");
  int status = kUnwritten;
  config.CheckNetworkAdapter(status, address);
  EXPECT_EQ(status, QORNetworkCheck::AddressRead);
  EXPECT_STREQ(address.ConvertToChar(), "AB-01-02-03-04-05");

  // A failed first query gives its (empty) entry and the code of the last failure.
  machine.network().AddDevice(u"svc1", sim::AdapterDevice{0, ERROR_GEN_FAILURE, {}});
  machine.network().AddDevice(u"svc2", sim::AdapterDevice{0, 0, sim::Bytes(7, 0)});
  config.CheckNetworkAdapter(status, address);
  EXPECT_EQ(status, QORNetworkCheck::WrongAddressLength);
  EXPECT_STREQ(address.ConvertToChar(), "");

  machine.system().reportedVersion.major = 3;
  AddLana(1, kB, 0x01);
  config.CheckNetworkAdapter(status, address);
  EXPECT_EQ(status, QORNetworkCheck::NoLanaOrOtherAdapter);
  EXPECT_STREQ(address.ConvertToChar(), kTextB);
  ExpectNothingOpen();
}

}  // namespace
