// The calls of CheckNetworkAdapterEx: the network-cards walk with one driver query per adapter,
// and the NetBIOS fallback when the walk finds no adapter.
#include <cstring>

#include "floors.h"
#include "platform/entry_point.h"
#include "platform/scoped_handle.h"
#include "platform/scoped_library.h"
#include "platform/scoped_reg_key.h"

namespace bench {

namespace {

constexpr WCHAR kNetworkCards[] = QOR_W("Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards");

using NetbiosEntry = decltype(&::Netbios);

UCHAR RunNetbios(NetbiosEntry netbios, UCHAR command, UCHAR lana, void* buffer, WORD length) {
  NCB block;
  std::memset(&block, 0, sizeof(block));
  block.ncb_command = command;
  block.ncb_lana_num = lana;
  block.ncb_buffer = static_cast<PUCHAR>(buffer);
  block.ncb_length = length;
  if (command == NCBASTAT) std::memcpy(block.ncb_callname, "*               ", NCBNAMSZ);
  return netbios(&block);
}

// netapi32 loaded for the fallback alone, as the module loads it.
void NetbiosFallback() {
  qor::ScopedLibrary netapi(LoadLibraryW(QOR_W("netapi32")));
  NetbiosEntry netbios = qor::EntryPoint<NetbiosEntry>(netapi.Get(), "Netbios");
  LANA_ENUM lanas{};
  if (netbios == nullptr || RunNetbios(netbios, NCBENUM, 0, &lanas, sizeof(lanas)) != NRC_GOODRET) return;
  for (UCHAR i = 0; i < lanas.length; ++i) {
    if (RunNetbios(netbios, NCBRESET, lanas.lana[i], nullptr, 0) != NRC_GOODRET) continue;
    ADAPTER_STATUS status{};
    RunNetbios(netbios, NCBASTAT, lanas.lana[i], &status, sizeof(status));
  }
}

void QueryDriver(const WCHAR* serviceName) {
  WideText device = QOR_W("\\\\.\\");
  device += serviceName;
  qor::ScopedHandle handle(CreateFileW(device.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr));
  if (!handle.IsValid()) return;
  DWORD oid = OID_802_3_CURRENT_ADDRESS;
  BYTE answer[4096];
  DWORD returned = 0;
  DeviceIoControl(handle.Get(), IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof(oid), answer, sizeof(answer),
                  &returned, nullptr);
}

}  // namespace

void FloorCheckNetworkAdapterEx() {
  OSVERSIONINFOW version{};
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 4) return NetbiosFallback();

  qor::ScopedRegKey cards;
  if (qor::OpenRegKey(cards, HKEY_LOCAL_MACHINE, kNetworkCards, KEY_ENUMERATE_SUB_KEYS) != ERROR_SUCCESS)
    return;
  WCHAR name[MAX_PATH];
  DWORD index = 0;
  for (; RegEnumKeyW(cards.Get(), index, name, MAX_PATH) == ERROR_SUCCESS; ++index) {
    WideText path = kNetworkCards;
    path += QOR_W('\\');
    path += name;
    qor::ScopedRegKey adapter;
    if (qor::OpenRegKeyWithDefaultAccess(adapter, HKEY_LOCAL_MACHINE, path.c_str()) != ERROR_SUCCESS) return;
    WCHAR text[512];
    DWORD bytes = sizeof(text);
    RegQueryValueExW(adapter.Get(), QOR_W("Description"), nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                     &bytes);
    bytes = sizeof(text);
    if (RegQueryValueExW(adapter.Get(), QOR_W("ServiceName"), nullptr, nullptr, reinterpret_cast<BYTE*>(text),
                         &bytes) != ERROR_SUCCESS)
      return;
    text[511] = 0;
    QueryDriver(text);
  }
  // Every adapter walked gave an address entry, so none walked is an empty address list.
  if (index == 0) NetbiosFallback();
}

}  // namespace bench
