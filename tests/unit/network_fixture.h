// A machine with network cards in its registry, adapter drivers and NetBIOS LANAs, and the
// outcome of one CheckNetworkAdapterEx call as plain values.
#pragma once

#include <string>
#include <vector>

#include "QORDumpConfig.h"
#include "machine_fixture.h"
#include "tests/common/unwritten.h"

class NetworkTest : public MachineTest {
 protected:
  static constexpr const char16_t* kCards = u"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards";

  struct Outcome {
    int status = kUnwritten;
    std::vector<std::string> addresses;
    std::vector<std::string> descriptions;
  };

  static std::vector<std::string> Items(const QORListValQORUnicodeString& list) {
    std::vector<std::string> items;
    for (int index = 1; index <= list.Size(); ++index) items.push_back(list[index].ConvertToChar());
    return items;
  }

  static std::u16string CardKey(std::u16string_view subkey) {
    return std::u16string(kCards) + u"\\" + std::u16string(subkey);
  }

  // A card whose "Description" and "ServiceName" are terminated REG_SZ values.
  void AddCard(std::u16string_view subkey, std::u16string_view description, std::u16string_view service) {
    machine.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(subkey), u"Description", description);
    machine.registry().SetString(HKEY_LOCAL_MACHINE, CardKey(subkey), u"ServiceName", service);
  }

  // A card with a driver that answers the address query with `answer`.
  void AddCardWithDriver(std::u16string_view subkey, std::u16string_view description,
                         std::u16string_view service, sim::Bytes answer) {
    AddCard(subkey, description, service);
    machine.network().AddDevice(service, sim::AdapterDevice{0, 0, std::move(answer)});
  }

  sim::Lana& AddLana(UCHAR number, std::array<UCHAR, 6> address, UCHAR type = 0xFE) {
    sim::Lana lana;
    lana.number = number;
    lana.address = address;
    lana.adapterType = type;
    machine.network().lanas.push_back(lana);
    return machine.network().lanas.back();
  }

  // Runs the enumeration on lists that hold what the caller passes in.
  Outcome Run(QORListValQORUnicodeString addresses = {}, QORListValQORUnicodeString descriptions = {}) {
    QORRawCollint unused(0);
    Outcome outcome;
    config.CheckNetworkAdapterEx(outcome.status, unused, addresses, descriptions);
    outcome.addresses = Items(addresses);
    outcome.descriptions = Items(descriptions);
    return outcome;
  }

  QORDumpConfig config;
};
