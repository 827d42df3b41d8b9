// CheckNetworkAdapterEx over the network-cards key: the choice of path, the walk, the driver
// query, its statuses and the values of any length the registry and the drivers hand back.
#include <algorithm>

#include "network_fixture.h"

namespace {

using Strings = std::vector<std::string>;

const sim::Bytes kMacA = {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e};
const sim::Bytes kMacB = {0xde, 0xad, 0xbe, 0xef, 0x00, 0x01};
const char* const kTextA = "00-1A-2B-3C-4D-5E";
const char* const kTextB = "DE-AD-BE-EF-00-01";

class NetworkRegistryTest : public NetworkTest {};

// One adapter of a walk: its driver's answer, or how the driver fails.
struct Card {
  enum Driver { Answers, Missing, OpenFails, QueryFails } driver;
  sim::Bytes answer;
};

struct WalkCase {
  const char* name;
  std::vector<Card> cards;
  QORNetworkCheck::Status status;
  Strings addresses;
};

TEST_F(NetworkRegistryTest, StatusFollowsTheDriversOfAllAdapters) {
  const WalkCase cases[] = {
      {"two adapters answer",
       {{Card::Answers, kMacA}, {Card::Answers, kMacB}},
       QORNetworkCheck::AddressRead,
       {kTextA, kTextB}},
      {"device missing, then one answers",
       {{Card::Missing, {}}, {Card::Answers, kMacB}},
       QORNetworkCheck::AddressRead,
       {"", kTextB}},
      {"failed query after an answer is empty",
       {{Card::Answers, kMacA}, {Card::QueryFails, {}}},
       QORNetworkCheck::AddressRead,
       {kTextA, ""}},
      {"last failure decides: open then 8 bytes",
       {{Card::OpenFails, {}}, {Card::Answers, sim::Bytes(8, 1)}},
       QORNetworkCheck::WrongAddressLength,
       {"", ""}},
      {"last failure decides: 8 bytes then open",
       {{Card::Answers, sim::Bytes(8, 1)}, {Card::OpenFails, {}}},
       QORNetworkCheck::DeviceNotOpened,
       {"", ""}},
      {"query call fails", {{Card::QueryFails, {}}}, QORNetworkCheck::QueryFailed, {""}},
      {"device missing", {{Card::Missing, {}}}, QORNetworkCheck::DeviceNotOpened, {""}},
      {"loopback answers 0 bytes", {{Card::Answers, {}}}, QORNetworkCheck::WrongAddressLength, {""}},
      {"5 bytes", {{Card::Answers, sim::Bytes(5, 0xAB)}}, QORNetworkCheck::WrongAddressLength, {""}},
      {"7 bytes", {{Card::Answers, sim::Bytes(7, 0xAB)}}, QORNetworkCheck::WrongAddressLength, {""}},
      {"4096 bytes fill the buffer",
       {{Card::Answers, sim::Bytes(4096, 0xAB)}},
       QORNetworkCheck::WrongAddressLength,
       {""}},
      {"4097 bytes do not fit",
       {{Card::Answers, sim::Bytes(4097, 0xAB)}},
       QORNetworkCheck::QueryFailed,
       {""}},
      {"6 bytes, digits in upper case",
       {{Card::Answers, {0xab, 0xcd, 0xef, 0x0a, 0x0b, 0xff}}},
       QORNetworkCheck::AddressRead,
       {"AB-CD-EF-0A-0B-FF"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    QORDumpConfig config;
    int number = 0;
    for (const Card& card : c.cards) {
      std::u16string subkey = u"000" + std::u16string(1, u'1' + number);
      std::u16string service = u"{SERVICE-" + subkey + u"}";
      m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(subkey), u"Description", u"Card " + subkey);
      m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(subkey), u"ServiceName", service);
      if (card.driver != Card::Missing)
        m.network().AddDevice(
            service,
            sim::AdapterDevice{card.driver == Card::OpenFails ? DWORD{ERROR_ACCESS_DENIED} : 0,
                               card.driver == Card::QueryFails ? DWORD{ERROR_GEN_FAILURE} : 0, card.answer});
      ++number;
    }
    QORRawCollint unused(0);
    QORListValQORUnicodeString addresses, descriptions;
    int status = kUnwritten;
    config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(Items(addresses), c.addresses);
    EXPECT_EQ(descriptions.Size(), static_cast<int>(c.cards.size()));
    EXPECT_EQ(m.Calls(sim::Call::Netbios), 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(NetworkRegistryTest, DriverIsOpenedAndAskedAsDocumented) {
  AddCardWithDriver(u"1", u"Ethernet adapter", u"{4D36E972}", kMacA);
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(outcome.descriptions, Strings{"Ethernet adapter"});
  EXPECT_EQ(outcome.addresses, Strings{kTextA});
  // Keys and the device are released, the adapter's key before the cards key.
  const auto& released = machine.ledger().Released();
  std::vector<std::string> tail(released.end() - 3, released.end());
  EXPECT_EQ(tail, (Strings{"device handle '\\\\.\\{4D36E972}'",
                           "registry key 'Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\1'",
                           "registry key 'Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards'"}));
  ExpectNothingOpen();
}

TEST_F(NetworkRegistryTest, ListsAreOnlyAppendedToAndTheCollectionIsUntouched) {
  AddCardWithDriver(u"1", u"Card", u"svc", kMacA);
  QORListValQORUnicodeString addresses, descriptions;
  addresses.Append("earlier address");
  descriptions.Append("earlier description");
  QORRawCollint collection(0);
  collection.Append(7);
  collection.Append(-8);
  int status = kUnwritten;
  config.CheckNetworkAdapterEx(status, collection, addresses, descriptions);
  EXPECT_EQ(status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(Items(addresses), (Strings{"earlier address", kTextA}));
  EXPECT_EQ(Items(descriptions), (Strings{"earlier description", "Card"}));
  ASSERT_EQ(collection.Size(), 2);
  EXPECT_EQ(collection[1], 7);
  EXPECT_EQ(collection[2], -8);
  ExpectNothingOpen();
}

TEST_F(NetworkRegistryTest, FailuresThatEndTheWalkWithoutFallback) {
  AddLana(0, {0, 1, 2, 3, 4, 5});  // would answer, were the fallback to run

  {  // no network-cards key
    sim::Machine m;
    m.network().lanas = machine.network().lanas;
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, QORNetworkCheck::CardsKeyNotOpened);
    EXPECT_TRUE(outcome.addresses.empty());
    EXPECT_TRUE(outcome.descriptions.empty());
    EXPECT_EQ(m.Calls(sim::Call::Netbios), 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
  {  // the second adapter's key cannot be opened
    sim::Machine m;
    m.network().lanas = machine.network().lanas;
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"Description", u"First");
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"ServiceName", u"first");
    m.network().AddDevice(u"first", sim::AdapterDevice{0, 0, kMacA});
    m.registry().CreateKey(HKEY_LOCAL_MACHINE, CardKey(u"2"));
    m.registry().CreateKey(HKEY_LOCAL_MACHINE, CardKey(u"3"));
    m.Fail(sim::Call::RegOpenKeyW, ERROR_ACCESS_DENIED, 2);
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, QORNetworkCheck::AdapterKeyNotOpened);
    EXPECT_EQ(outcome.addresses, Strings{kTextA});
    EXPECT_EQ(outcome.descriptions, Strings{"First"});
    EXPECT_EQ(m.Calls(sim::Call::RegOpenKeyW), 2);
    EXPECT_EQ(m.Calls(sim::Call::Netbios), 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
  {  // an adapter without "ServiceName": its description stays, later adapters are not visited
    sim::Machine m;
    m.network().lanas = machine.network().lanas;
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"Description", u"No service");
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"2"), u"Description", u"Later");
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"2"), u"ServiceName", u"later");
    m.network().AddDevice(u"later", sim::AdapterDevice{0, 0, kMacA});
    Outcome outcome = Run();
    EXPECT_EQ(outcome.status, QORNetworkCheck::ServiceNameNotRead);
    EXPECT_TRUE(outcome.addresses.empty());
    EXPECT_EQ(outcome.descriptions, Strings{"No service"});
    EXPECT_EQ(m.Calls(sim::Call::CreateFileW), 0);
    EXPECT_EQ(m.Calls(sim::Call::Netbios), 0);
    const auto& released = m.ledger().Released();
    ASSERT_GE(released.size(), 2u);
    EXPECT_EQ(released[released.size() - 2],
              "registry key 'Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards\\1'");
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(NetworkRegistryTest, WalkThatEndsWithoutAddressesHandsOverToNetbios) {
  AddLana(3, {0x00, 0x1a, 0x2b, 0x3c, 0x4d, 0x5e});
  machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kCards);
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::Ethernet);
  EXPECT_EQ(outcome.addresses, Strings{"00-1a-2b-3c-4d-5e"});
  EXPECT_EQ(outcome.descriptions, Strings{""});

  // An enumeration failure other than the end of the subkeys ends the walk the same way.
  AddCardWithDriver(u"1", u"Card", u"svc", kMacA);
  machine.Fail(sim::Call::RegEnumKeyW, ERROR_ACCESS_DENIED);
  outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::Ethernet);
  EXPECT_EQ(outcome.addresses, Strings{"00-1a-2b-3c-4d-5e"});
  ExpectNothingOpen();
}

TEST_F(NetworkRegistryTest, CallerEntriesKeepTheFallbackAwayAndTheStatusAtZero) {
  AddLana(0, {0, 1, 2, 3, 4, 5});
  machine.registry().CreateKey(HKEY_LOCAL_MACHINE, kCards);
  QORListValQORUnicodeString addresses;
  addresses.Append("caller");
  Outcome outcome = Run(addresses);
  EXPECT_EQ(outcome.status, QORNetworkCheck::NoNewAddress);
  EXPECT_EQ(outcome.addresses, Strings{"caller"});
  EXPECT_TRUE(outcome.descriptions.empty());
  EXPECT_EQ(machine.Calls(sim::Call::Netbios), 0);
  ExpectNothingOpen();
}

TEST_F(NetworkRegistryTest, AdapterWithoutDescriptionStillGetsAnAddress) {
  machine.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"ServiceName", u"svc1");
  machine.network().AddDevice(u"svc1", sim::AdapterDevice{0, 0, kMacA});
  AddCardWithDriver(u"2", u"Second", u"svc2", kMacB);
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(outcome.addresses, (Strings{kTextA, kTextB}));
  EXPECT_EQ(outcome.descriptions, Strings{"Second"});
  ExpectNothingOpen();
}

struct VersionCase {
  const char* name;
  DWORD platform;
  DWORD major;
  bool fails;
  bool registry;
};

TEST_F(NetworkRegistryTest, PathChosenByPlatformAndMajorVersion) {
  const VersionCase cases[] = {
      {"NT 4", VER_PLATFORM_WIN32_NT, 4, false, true},
      {"NT 10", VER_PLATFORM_WIN32_NT, 10, false, true},
      {"major compared unsigned", VER_PLATFORM_WIN32_NT, 0x80000000u, false, true},
      {"NT 3", VER_PLATFORM_WIN32_NT, 3, false, false},
      {"not NT", VER_PLATFORM_WIN32_WINDOWS, 4, false, false},
      {"Win32s", VER_PLATFORM_WIN32s, 10, false, false},
      {"GetVersionExW fails", VER_PLATFORM_WIN32_NT, 10, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    QORDumpConfig config;
    m.system().reportedVersion.platform = c.platform;
    m.system().reportedVersion.major = c.major;
    if (c.fails) m.Fail(sim::Call::GetVersionExW, ERROR_INVALID_PARAMETER);
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"Description", u"Card");
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"ServiceName", u"svc");
    m.network().AddDevice(u"svc", sim::AdapterDevice{0, 0, kMacA});
    sim::Lana lana;
    lana.address = {0xaa, 0xbb, 0xcc, 0xdd, 0xee, 0xff};
    m.network().lanas.push_back(lana);
    int regOpensBefore = m.Calls(sim::Call::RegOpenKeyExW);
    QORRawCollint unused(0);
    QORListValQORUnicodeString addresses, descriptions;
    int status = kUnwritten;
    config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
    EXPECT_EQ(Items(addresses), Strings{c.registry ? kTextA : "aa-bb-cc-dd-ee-ff"});
    EXPECT_EQ(status, c.registry ? QORNetworkCheck::AddressRead : QORNetworkCheck::Ethernet);
    EXPECT_EQ(m.Calls(sim::Call::RegOpenKeyExW) - regOpensBefore, c.registry ? 1 : 0);
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

struct ValueCase {
  const char* name;
  sim::Bytes data;
  bool read;
  std::u16string text;
};

std::vector<ValueCase> TextValueCases() {
  sim::Bytes full = sim::Utf16Bytes(std::u16string(512, u'A'), false);
  sim::Bytes odd = sim::Utf16Bytes(u"Hello", false);
  odd.push_back('!');
  return {
      {"terminated", sim::Utf16Bytes(u"Intel"), true, u"Intel"},
      {"unterminated", sim::Utf16Bytes(u"Intel", false), true, u"Intel"},
      {"unterminated, fills all 1024 bytes", full, true, std::u16string(512, u'A')},
      {"odd byte count", odd, true, u"Hello"},
      {"one byte", {'X'}, true, u""},
      {"no bytes", {}, true, u""},
      {"stops at the first NUL", sim::Utf16Bytes(std::u16string(u"ab\0cd", 5)), true, u"ab"},
      {"1025 bytes do not fit", sim::Bytes(1025, 'A'), false, u""},
  };
}

TEST_F(NetworkRegistryTest, DescriptionIsTakenWithinTheBytesRead) {
  for (const auto& c : TextValueCases()) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    QORDumpConfig config;
    m.registry().SetValue(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"Description", REG_BINARY, c.data);
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"ServiceName", u"svc");
    m.network().AddDevice(u"svc", sim::AdapterDevice{0, 0, kMacA});
    QORRawCollint unused(0);
    QORListValQORUnicodeString addresses, descriptions;
    int status = kUnwritten;
    config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
    EXPECT_EQ(status, QORNetworkCheck::AddressRead);
    ASSERT_EQ(descriptions.Size(), c.read ? 1 : 0);
    if (c.read) {
      EXPECT_EQ(descriptions[1].ConvertToChar(), sim::Narrow(c.text));
    }
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(NetworkRegistryTest, ServiceNameIsTakenWithinTheBytesRead) {
  for (const auto& c : TextValueCases()) {
    SCOPED_TRACE(c.name);
    sim::Machine m;
    QORDumpConfig config;
    m.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"Description", u"Card");
    m.registry().SetValue(HKEY_LOCAL_MACHINE, CardKey(u"1"), u"ServiceName", REG_SZ, c.data);
    // Only the device of exactly the bounded name answers; a name that ran on would miss it.
    if (!c.text.empty()) m.network().AddDevice(c.text, sim::AdapterDevice{0, 0, kMacA});
    QORRawCollint unused(0);
    QORListValQORUnicodeString addresses, descriptions;
    int status = kUnwritten;
    config.CheckNetworkAdapterEx(status, unused, addresses, descriptions);
    const QORNetworkCheck::Status expected = !c.read ? QORNetworkCheck::ServiceNameNotRead
                                             : c.text.empty() || c.text.size() > 255
                                                 ? QORNetworkCheck::DeviceNotOpened
                                                 : QORNetworkCheck::AddressRead;
    EXPECT_EQ(status, expected);
    EXPECT_EQ(Items(addresses),
              c.read ? Strings{expected == QORNetworkCheck::AddressRead ? kTextA : ""} : Strings{});
    EXPECT_EQ(m.ledger().OpenCount(), 0u) << m.ledger().Describe();
  }
}

TEST_F(NetworkRegistryTest, ServiceNameTooLongForTheDevicePathIsNotOpened) {
  const std::u16string longest(255, u'n');  // "\\.\" + 255 + NUL fill the 260 units exactly
  AddCardWithDriver(u"1", u"Fits", longest, kMacA);
  Outcome outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(outcome.addresses, Strings{kTextA});

  // One unit more: a path cut down to fit would open the device above, which answers.
  machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, CardKey(u"1"));
  AddCardWithDriver(u"2", u"Too long", longest + u"n", kMacB);
  outcome = Run();
  EXPECT_EQ(outcome.status, QORNetworkCheck::DeviceNotOpened);
  EXPECT_EQ(outcome.addresses, Strings{""});
  EXPECT_EQ(machine.Calls(sim::Call::CreateFileW), 1);
  ExpectNothingOpen();
}

}  // namespace
