#include "network/netbios_fallback.h"

#include <cstring>

#include "QORDumpConfigStatus.h"
#include "network/hardware_address.h"
#include "platform/entry_point.h"
#include "platform/scoped_library.h"
#include "platform/win32.h"

namespace qor {

namespace {

using NetbiosEntry = decltype(&::Netbios);

// The adapter_type values of ADAPTER_STATUS that have a status of their own.
constexpr UCHAR kEthernetAdapter = 0xFE;
constexpr UCHAR kTokenRingAdapter = 0xFF;

// Zeros the whole control block, then sets the command and the LANA number.
void Prepare(NCB& ncb, UCHAR command, UCHAR lana) {
  std::memset(&ncb, 0, sizeof(ncb));
  ncb.ncb_command = command;
  ncb.ncb_lana_num = lana;
}

QORNetworkCheck::Status StatusOfAdapterType(UCHAR type) {
  switch (type) {
    case kEthernetAdapter:
      return QORNetworkCheck::Ethernet;
    case kTokenRingAdapter:
      return QORNetworkCheck::TokenRing;
    default:
      return QORNetworkCheck::NoLanaOrOtherAdapter;
  }
}

}  // namespace

void RunNetbiosFallback(int& status, QORListValQORUnicodeString& addresses,
                        QORListValQORUnicodeString& descriptions) {
  status = QORNetworkCheck::NoNewAddress;
  // An all-zero address is no address until another one has been seen.
  HardwareAddressText previous = {"00-00-00-00-00-00"};

  // netapi32 is loaded for this path alone and given back when it returns. A system without it
  // enumerates no LANA, and that is what it reports.
  ScopedLibrary netapi(LoadLibraryW(QOR_W("netapi32")));
  const NetbiosEntry netbios = EntryPoint<NetbiosEntry>(netapi.Get(), "Netbios");
  LANA_ENUM lanas;
  std::memset(&lanas, 0, sizeof(lanas));
  NCB ncb;
  Prepare(ncb, NCBENUM, 0);
  ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&lanas);
  ncb.ncb_length = sizeof(lanas);
  if (netbios == nullptr || netbios(&ncb) != NRC_GOODRET || lanas.length == 0) {
    status = QORNetworkCheck::NoLanaOrOtherAdapter;
    return;
  }

  // The length byte can name at most 255 positions, which is exactly the room of lana[].
  for (int at = 0; at < lanas.length; ++at) {
    UCHAR lana = lanas.lana[at];
    Prepare(ncb, NCBRESET, lana);
    if (netbios(&ncb) != NRC_GOODRET) {
      status = QORNetworkCheck::ResetFailed;
      continue;
    }

    ADAPTER_STATUS adapter;
    std::memset(&adapter, 0, sizeof(adapter));
    Prepare(ncb, NCBASTAT, lana);
    std::memset(ncb.ncb_callname, ' ', NCBNAMSZ);
    ncb.ncb_callname[0] = '*';  // the local adapter
    ncb.ncb_buffer = reinterpret_cast<PUCHAR>(&adapter);
    ncb.ncb_length = sizeof(adapter);
    if (netbios(&ncb) != NRC_GOODRET) {
      status = QORNetworkCheck::AdapterStatusFailed;
      continue;
    }

    const HardwareAddressText current = FormatHardwareAddress(adapter.adapter_address, HexCase::Lower);
    if (current == previous) continue;  // the same adapter seen again
    previous = current;

    status = StatusOfAdapterType(adapter.adapter_type);
    if (addresses.Size() == 0) {
      addresses.Append(current.data());
      descriptions.Append(QORUnicodeString());
    }
  }
}

}  // namespace qor
