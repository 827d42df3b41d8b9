// The adapter enumeration of the real DLL against the machine Wine describes: the network-cards
// key read back with `reg query`, the adapters `ipconfig /all` lists and the host's own
// interfaces under /sys/class/net (reached through Wine's Z: drive).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "platform/scoped_library.h"
#include "platform/scoped_reg_key.h"
#include "tests/common/unwritten.h"
#include "tests/wine/wine_support.h"

namespace {

using Strings = std::vector<std::string>;

const wchar_t kCards[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

std::string Trim(const std::string& text) {
  std::size_t first = text.find_first_not_of(" \t\r\n");
  std::size_t last = text.find_last_not_of(" \t\r\n");
  return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

// The "Description" values of the network-cards subkeys, in the order `reg query` lists them.
Strings RegQueryDescriptions() {
  Strings descriptions;
  std::istringstream lines(
      winetest::RunCommand(L"reg query \"HKLM\\" + std::wstring(kCards) + L"\" /s").Text);
  for (std::string line; std::getline(lines, line);) {
    std::string text = Trim(line);
    const std::string prefix = "Description";
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    std::size_t type = text.find("REG_SZ");
    if (type != std::string::npos) descriptions.push_back(Trim(text.substr(type + 6)));
  }
  return descriptions;
}

// Adapter name to "Physical address" as `ipconfig /all` prints it (empty for none).
std::map<std::string, std::string> IpconfigAddresses() {
  std::map<std::string, std::string> addresses;
  std::istringstream lines(winetest::RunCommand(L"ipconfig /all").Text);
  std::string adapter;
  for (std::string line; std::getline(lines, line);) {
    const std::string header = "Ethernet adapter ";
    if (line.compare(0, header.size(), header) == 0) adapter = Trim(line.substr(header.size()));
    std::size_t label = line.find("Physical address");
    std::size_t colon = line.find(':');
    if (!adapter.empty() && label != std::string::npos && colon != std::string::npos)
      addresses[adapter] = Trim(line.substr(colon + 1));
  }
  return addresses;
}

// The host's address of an interface, as /sys/class/net/<name>/address holds it: aa:bb:...
std::string HostAddress(const std::string& interfaceName) {
  std::wstring name(interfaceName.begin(), interfaceName.end());
  std::string address = winetest::ReadHostFile(L"Z:\\sys\\class\\net\\" + name + L"\\address").value_or("");
  return Trim(address);
}

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string WithDashes(std::string text) {
  std::replace(text.begin(), text.end(), ':', '-');
  return text;
}

Strings Items(const QORListValQORUnicodeString& list) {
  Strings items;
  for (int index = 1; index <= list.Size(); ++index) items.push_back(list[index].ConvertToChar());
  return items;
}

// The value the next registry key handle receives: a handle left open by a call would take it.
HKEY NextKeyHandle() {
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &key);
  RegCloseKey(key);
  return key;
}

struct Outcome {
  int status = kUnwritten;
  Strings addresses;
  Strings descriptions;
};

Outcome Enumerate(QORDumpConfig& config, QORListValQORUnicodeString addresses = {},
                  QORListValQORUnicodeString descriptions = {}) {
  Outcome outcome;
  QORRawCollint unused(0);
  config.CheckNetworkAdapterEx(outcome.status, unused, addresses, descriptions);
  outcome.addresses = Items(addresses);
  outcome.descriptions = Items(descriptions);
  return outcome;
}

using NetbiosCall = UCHAR(WINAPI*)(PNCB);

// The first LANA's adapter address, asked of NetBIOS directly, in lower case.
std::string AskFirstLana(NetbiosCall netbios) {
  LANA_ENUM lanas{};
  NCB ncb{};
  ncb.ncb_command = NCBENUM;
  ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
  ncb.ncb_length = sizeof(lanas);
  if (netbios(&ncb) != NRC_GOODRET || lanas.length == 0) return "";
  ncb = NCB{};
  ncb.ncb_command = NCBRESET;
  ncb.ncb_lana_num = lanas.lana[0];
  netbios(&ncb);
  ADAPTER_STATUS status{};
  ncb = NCB{};
  ncb.ncb_command = NCBASTAT;
  ncb.ncb_lana_num = lanas.lana[0];
  std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
  ncb.ncb_callname[0] = '*';
  ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&status);
  ncb.ncb_length = sizeof(status);
  if (netbios(&ncb) != NRC_GOODRET) return "";
  char text[18];
  std::snprintf(text, sizeof(text), "%02x-%02x-%02x-%02x-%02x-%02x", status.adapter_address[0],
                status.adapter_address[1], status.adapter_address[2], status.adapter_address[3],
                status.adapter_address[4], status.adapter_address[5]);
  return text;
}

// Netbios is looked up at run time, so the suite needs no link library beyond the defaults.
std::string FirstNetbiosAddress() {
  qor::ScopedLibrary netapi(LoadLibraryW(L"netapi32.dll"));
  if (!netapi.IsValid()) return "";
  auto netbios =
      reinterpret_cast<NetbiosCall>(reinterpret_cast<void (*)()>(GetProcAddress(netapi.Get(), "Netbios")));
  return netbios == nullptr ? "" : AskFirstLana(netbios);
}

bool CardsListed() {
  qor::ScopedRegKey cards;
  wchar_t name[MAX_PATH];
  return qor::OpenRegKey(cards, HKEY_LOCAL_MACHINE, kCards) == ERROR_SUCCESS &&
         RegEnumKeyW(cards.Get(), 0, name, MAX_PATH) == ERROR_SUCCESS;
}

// Wine lists the cards when its NDIS driver starts, which in a prefix just made may not have
// happened yet: start it (harmless when it runs) and wait for the subkeys.
void WaitForCards() {
  if (SC_HANDLE manager = OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT)) {
    if (SC_HANDLE service = OpenServiceW(manager, L"NDIS", SERVICE_START)) {
      StartServiceW(service, 0, nullptr);
      CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
  }
  for (int wait = 0; wait < 600 && !CardsListed(); ++wait) Sleep(100);
}

// Saves the network-cards subkeys and puts them back after each test, so tests that remove
// them leave the machine as Wine made it.
class WineNetwork : public ::testing::Test {
 protected:
  struct Card {
    std::wstring name;
    std::wstring description;
    std::wstring service;
  };

  void SetUp() override {
    WaitForCards();
    qor::ScopedRegKey cards;
    ASSERT_EQ(qor::OpenRegKey(cards, HKEY_LOCAL_MACHINE, kCards), ERROR_SUCCESS);
    wchar_t name[MAX_PATH];
    for (DWORD index = 0; RegEnumKeyW(cards.Get(), index, name, MAX_PATH) == ERROR_SUCCESS; ++index)
      _Cards.push_back(
          Card{name, Read(cards.Get(), name, L"Description"), Read(cards.Get(), name, L"ServiceName")});
    ASSERT_FALSE(_Cards.empty()) << "Wine lists no network cards";
  }

  void TearDown() override {
    HKEY cards = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, kCards, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &cards, nullptr),
        ERROR_SUCCESS);
    // Volatile, as Wine makes them.
    for (const Card& card : _Cards) {
      HKEY key = nullptr;
      EXPECT_EQ(RegCreateKeyExW(cards, card.name.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_ALL_ACCESS,
                                nullptr, &key, nullptr),
                ERROR_SUCCESS);
      if (key == nullptr) continue;
      Write(key, L"Description", card.description);
      Write(key, L"ServiceName", card.service);
      RegCloseKey(key);
    }
    RegCloseKey(cards);
  }

  void RemoveCard(const std::wstring& name) {
    ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, (std::wstring(kCards) + L"\\" + name).c_str()),
              ERROR_SUCCESS);
  }

  void RemoveAllCards() {
    for (const Card& card : _Cards) RemoveCard(card.name);
  }

  static std::wstring Read(HKEY cards, const wchar_t* subkey, const wchar_t* value) {
    wchar_t data[512] = {};
    DWORD bytes = sizeof(data) - sizeof(wchar_t);
    RegGetValueW(cards, subkey, value, RRF_RT_REG_SZ, nullptr, data, &bytes);
    return data;
  }

  static void Write(HKEY key, const wchar_t* value, const std::wstring& text) {
    RegSetValueExW(key, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                   static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
  }

  std::vector<Card> _Cards;
  QORDumpConfig _Config;
};

TEST_F(WineNetwork, RegistryPathReportsEachCardWithItsHardwareAddress) {
  HKEY before = NextKeyHandle();
  Outcome outcome = Enumerate(_Config);
  EXPECT_EQ(NextKeyHandle(), before) << "a key or device handle was left open";
  // The module loads netapi32 for the NetBIOS fallback alone.
  EXPECT_EQ(GetModuleHandleW(L"netapi32.dll"), nullptr);

  EXPECT_EQ(outcome.status, QORNetworkCheck::AddressRead);
  EXPECT_EQ(outcome.descriptions, RegQueryDescriptions());
  ASSERT_EQ(outcome.addresses.size(), outcome.descriptions.size());
  std::map<std::string, std::string> ipconfig = IpconfigAddresses();
  int loopbacks = 0;
  for (std::size_t at = 0; at < outcome.addresses.size(); ++at) {
    const std::string& name = outcome.descriptions[at];
    std::string host = WithDashes(Upper(HostAddress(name)));
    SCOPED_TRACE(name);
    if (name == "lo") {
      ++loopbacks;
      EXPECT_EQ(outcome.addresses[at], "");  // the loopback's driver answers 0 bytes
    } else {
      EXPECT_EQ(outcome.addresses[at].size(), 17u);
      EXPECT_EQ(outcome.addresses[at], host);
    }
    ASSERT_EQ(ipconfig.count(name), 1u);
    EXPECT_EQ(outcome.addresses[at], ipconfig[name]);
  }
  EXPECT_EQ(loopbacks, 1);
}

TEST_F(WineNetwork, FirstAdapterQueryReturnsTheFirstRegistryEntry) {
  Outcome outcome = Enumerate(_Config);
  ASSERT_FALSE(outcome.addresses.empty());
  QORUnicodeString address("untouched");
  int status = kUnwritten;
  _Config.CheckNetworkAdapter(status, address);
  EXPECT_EQ(status, outcome.status);
  EXPECT_EQ(address.ConvertToChar(), outcome.addresses.front());

  // Without the first card, the next one leads with its real address.
  RemoveCard(_Cards.front().name);
  outcome = Enumerate(_Config);
  ASSERT_FALSE(outcome.addresses.empty());
  _Config.CheckNetworkAdapter(status, address);
  EXPECT_EQ(status, outcome.status);
  EXPECT_EQ(address.ConvertToChar(), outcome.addresses.front());
}

TEST_F(WineNetwork, WithoutCardsTheFirstNetbiosAddressIsReported) {
  RemoveAllCards();
  HKEY before = NextKeyHandle();
  Outcome outcome = Enumerate(_Config);
  EXPECT_EQ(NextKeyHandle(), before) << "a key or device handle was left open";
  EXPECT_EQ(GetModuleHandleW(L"netapi32.dll"), nullptr) << "netapi32 was not given back";

  std::string expected = FirstNetbiosAddress();
  ASSERT_FALSE(expected.empty()) << "NetBIOS lists no adapter";
  EXPECT_EQ(outcome.status, QORNetworkCheck::Ethernet);
  EXPECT_EQ(outcome.addresses, Strings{expected});
  EXPECT_EQ(outcome.descriptions, Strings{""});
  // It is one of the host's own interfaces, in lower case.
  bool known = false;
  for (const Card& card : _Cards) {
    std::string name(card.description.begin(), card.description.end());
    known = known || WithDashes(HostAddress(name)) == expected;
  }
  EXPECT_TRUE(known) << expected;
}

TEST_F(WineNetwork, WithoutTheCardsKeyTheStatusIsMinus20AndListsStayUnchanged) {
  RemoveAllCards();
  ASSERT_EQ(RegDeleteKeyW(HKEY_LOCAL_MACHINE, kCards), ERROR_SUCCESS);
  QORListValQORUnicodeString addresses, descriptions;
  addresses.Append("caller address");
  descriptions.Append("caller description");
  Outcome outcome = Enumerate(_Config, addresses, descriptions);
  EXPECT_EQ(outcome.status, QORNetworkCheck::CardsKeyNotOpened);
  EXPECT_EQ(outcome.addresses, Strings{"caller address"});
  EXPECT_EQ(outcome.descriptions, Strings{"caller description"});
}

// Run with netapi32 disabled: the module still loads, and the fallback reports what a failed
// enumeration reports (no LANA, no address).
class NoNetapiNetwork : public WineNetwork {};

TEST_F(NoNetapiNetwork, WithoutNetapi32TheFallbackFindsNoLana) {
  ASSERT_EQ(LoadLibraryW(L"netapi32.dll"), nullptr);
  RemoveAllCards();
  Outcome outcome = Enumerate(_Config);
  EXPECT_EQ(outcome.status, QORNetworkCheck::NoLanaOrOtherAdapter);
  EXPECT_TRUE(outcome.addresses.empty());
  EXPECT_TRUE(outcome.descriptions.empty());
}

}  // namespace
