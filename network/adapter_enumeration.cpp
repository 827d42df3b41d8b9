// CheckNetworkAdapterEx: the adapters of the network-cards key with their drivers' addresses,
// or the NetBIOS fallback where that key is not used or gives no address.
#include <algorithm>
#include <iterator>

#include "QORDumpConfig.h"
#include "network/adapter_address.h"
#include "network/netbios_fallback.h"
#include "network/registry_text.h"
#include "platform/scoped_reg_key.h"

namespace {

constexpr WCHAR kNetworkCards[] = QOR_W("Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards");

// A failed driver query gives the walk its result minus 10.
constexpr int kQueryStatusOffset = -10;
static_assert(qor::kAddressWrongLength + kQueryStatusOffset == QORNetworkCheck::WrongAddressLength &&
                  qor::kAddressQueryFailed + kQueryStatusOffset == QORNetworkCheck::QueryFailed &&
                  qor::kAddressDeviceNotOpened + kQueryStatusOffset == QORNetworkCheck::DeviceNotOpened,
              "each failed query maps onto its status");

// Windows of the NT family from version 4 on lists its adapters in the registry.
bool ListsAdaptersInRegistry() {
  OSVERSIONINFOW version;
  std::fill_n(reinterpret_cast<BYTE*>(&version), sizeof(version), BYTE{0});
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);  // a failure leaves the zeros, which choose NetBIOS
  return version.dwPlatformId == VER_PLATFORM_WIN32_NT && version.dwMajorVersion >= 4;
}

enum class WalkEnd { Finished, Stopped };

// Appends each adapter's description and address entry in enumeration order. Stopped: the walk
// ended on a failure whose status stands and after which no fallback runs.
WalkEnd WalkNetworkCards(int& status, bool& addressRead, QORListValQORUnicodeString& addresses,
                         QORListValQORUnicodeString& descriptions) {
  qor::ScopedRegKey cards;
  if (qor::OpenRegKey(cards, HKEY_LOCAL_MACHINE, kNetworkCards, KEY_ENUMERATE_SUB_KEYS) != ERROR_SUCCESS) {
    status = QORNetworkCheck::CardsKeyNotOpened;
    return WalkEnd::Stopped;
  }
  WCHAR name[MAX_PATH];
  // Any failure of the enumeration, its end included, ends the walk normally.
  for (DWORD index = 0; RegEnumKeyW(cards.Get(), index, name, MAX_PATH) == ERROR_SUCCESS; ++index) {
    // The cards key, a backslash and the name (up to its terminator, if any) on the stack.
    WCHAR path[std::size(kNetworkCards) + MAX_PATH + 1];
    WCHAR* end = std::copy(std::begin(kNetworkCards), std::end(kNetworkCards) - 1, path);
    *end++ = QOR_W('\\');
    *std::copy(name, std::find(name, name + MAX_PATH, WCHAR{0}), end) = 0;

    // Declared after `cards`, so an early return closes the adapter's key first.
    qor::ScopedRegKey adapter;
    if (qor::OpenRegKeyWithDefaultAccess(adapter, HKEY_LOCAL_MACHINE, path) != ERROR_SUCCESS) {
      status = QORNetworkCheck::AdapterKeyNotOpened;
      return WalkEnd::Stopped;
    }
    qor::WideText text;
    if (qor::ReadTextValue(adapter.Get(), QOR_W("Description"), text))
      descriptions.Append(qor::ToUnicodeString(text));
    if (!qor::ReadTextValue(adapter.Get(), QOR_W("ServiceName"), text)) {
      status = QORNetworkCheck::ServiceNameNotRead;
      return WalkEnd::Stopped;
    }

    // A fresh string per adapter: a failed query leaves its entry empty rather than repeating
    // an earlier adapter's address.
    QORUnicodeString address;
    int result = qor::QueryAdapterAddress(text.c_str(), address);
    if (result == qor::kAddressRead)
      addressRead = true;
    else
      status = result + kQueryStatusOffset;
    addresses.Append(std::move(address));
  }
  return WalkEnd::Finished;
}

}  // namespace

void QORDumpConfig::CheckNetworkAdapterEx(int& status, QORRawCollint&, QORListValQORUnicodeString& addresses,
                                          QORListValQORUnicodeString& descriptions) {
  status = QORNetworkCheck::NoNewAddress;
  if (!ListsAdaptersInRegistry()) {
    qor::RunNetbiosFallback(status, addresses, descriptions);
    return;
  }
  bool addressRead = false;
  if (WalkNetworkCards(status, addressRead, addresses, descriptions) == WalkEnd::Stopped) return;
  if (addresses.Size() == 0)
    qor::RunNetbiosFallback(status, addresses, descriptions);
  else if (addressRead)
    status = QORNetworkCheck::AddressRead;
}
