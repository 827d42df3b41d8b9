/* The network adapters: the network-cards walk with one driver query per adapter, or NetBIOS
   (netapi32 loaded at run time) where the walk lists none. */
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

#define MAX_ADAPTERS 64
#define CARDS L"Software\\Microsoft\\Windows NT\\CurrentVersion\\NetworkCards"

typedef struct {
  int status;
  int descriptionCount, addressCount;
  char descriptions[MAX_ADAPTERS][256];
  char addresses[MAX_ADAPTERS][18];
} Adapters;

static void FormatAddress(const BYTE* bytes, const char* format, char* text) {
  snprintf(text, 18, format, bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
}

/* 1 an address read; otherwise the failure: -1 not 6 bytes, -2 the query, -3 the device. */
static int QueryDriver(const WCHAR* service, char* address) {
  WCHAR device[MAX_PATH];
  if (wcslen(service) + 5 > MAX_PATH) return -3;
  wcscpy(device, L"\\\\.\\");
  wcscat(device, service);
  HANDLE handle =
      CreateFileW(device, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
  if (handle == INVALID_HANDLE_VALUE) return -3;
  DWORD oid = OID_802_3_CURRENT_ADDRESS;
  BYTE answer[4096];
  DWORD bytes = 0;
  BOOL asked = DeviceIoControl(handle, IOCTL_NDIS_QUERY_GLOBAL_STATS, &oid, sizeof(oid), answer,
                               sizeof(answer), &bytes, NULL);
  CloseHandle(handle);
  if (!asked) return -2;
  if (bytes != 6) return -1;
  FormatAddress(answer, "%02X-%02X-%02X-%02X-%02X-%02X", address);
  return 1;
}

static int ReadText(HKEY key, const WCHAR* name, WCHAR* text) {
  DWORD bytes = 1024;
  if (RegQueryValueExW(key, name, NULL, NULL, (BYTE*)text, &bytes) != ERROR_SUCCESS) return 0;
  text[bytes / sizeof(WCHAR) < 511 ? bytes / sizeof(WCHAR) : 511] = 0;
  return 1;
}

/* Zero when the walk stopped on a failure whose status stands. */
static int WalkCards(Adapters* found) {
  HKEY cards;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, CARDS, 0, KEY_ENUMERATE_SUB_KEYS, &cards) != ERROR_SUCCESS) {
    found->status = -20;
    return 0;
  }
  int walked = 1, anyAddress = 0;
  WCHAR name[MAX_PATH], path[MAX_PATH + 64], text[512];
  for (DWORD index = 0;
       found->addressCount < MAX_ADAPTERS && RegEnumKeyW(cards, index, name, MAX_PATH) == ERROR_SUCCESS;
       ++index) {
    HKEY adapter;
    swprintf(path, sizeof(path) / sizeof(path[0]), L"%ls\\%ls", CARDS, name);
    if (RegOpenKeyW(HKEY_LOCAL_MACHINE, path, &adapter) != ERROR_SUCCESS) {
      found->status = -21;
      walked = 0;
      break;
    }
    if (ReadText(adapter, L"Description", text))
      Narrow(text, 512, found->descriptions[found->descriptionCount++], 256);
    int serviceRead = ReadText(adapter, L"ServiceName", text);
    RegCloseKey(adapter);
    if (!serviceRead) {
      found->status = -23;
      walked = 0;
      break;
    }
    char* address = found->addresses[found->addressCount++];
    int result = QueryDriver(text, address);
    if (result == 1)
      anyAddress = 1;
    else
      found->status = result - 10;
  }
  RegCloseKey(cards);
  if (walked && anyAddress) found->status = 1;
  return walked;
}

typedef UCHAR(APIENTRY* NetbiosEntry)(PNCB);

static UCHAR Ask(NetbiosEntry netbios, NCB* block, UCHAR command, UCHAR lana, void* buffer, WORD length) {
  memset(block, 0, sizeof(*block));
  block->ncb_command = command;
  block->ncb_lana_num = lana;
  block->ncb_buffer = buffer;
  block->ncb_length = length;
  return netbios(block);
}

static void AskNetbios(Adapters* found) {
  found->status = 1;
  HMODULE netapi = LoadLibraryW(L"netapi32");
  NetbiosEntry netbios = netapi != NULL ? (NetbiosEntry)(void*)GetProcAddress(netapi, "Netbios") : NULL;
  NCB block;
  LANA_ENUM lanas;
  memset(&lanas, 0, sizeof(lanas));
  if (netbios != NULL && Ask(netbios, &block, NCBENUM, 0, &lanas, sizeof(lanas)) == NRC_GOODRET &&
      lanas.length != 0) {
    found->status = 0;
    char previous[18] = "00-00-00-00-00-00", current[18];
    for (int at = 0; at < lanas.length; ++at) {
      if (Ask(netbios, &block, NCBRESET, lanas.lana[at], NULL, 0) != NRC_GOODRET) {
        found->status = -2;
        continue;
      }
      ADAPTER_STATUS adapter;
      memset(&adapter, 0, sizeof(adapter));
      memset(&block, 0, sizeof(block));
      block.ncb_command = NCBASTAT;
      block.ncb_lana_num = lanas.lana[at];
      memcpy(block.ncb_callname, "*               ", NCBNAMSZ);
      block.ncb_buffer = (PUCHAR)&adapter;
      block.ncb_length = sizeof(adapter);
      if (netbios(&block) != NRC_GOODRET) {
        found->status = -3;
        continue;
      }
      FormatAddress(adapter.adapter_address, "%02x-%02x-%02x-%02x-%02x-%02x", current);
      if (strcmp(current, previous) == 0) continue;
      strcpy(previous, current);
      found->status = adapter.adapter_type == 0xFE ? 254 : adapter.adapter_type == 0xFF ? 255 : 1;
      if (found->addressCount == 0) {
        strcpy(found->addresses[found->addressCount++], current);
        found->descriptions[found->descriptionCount++][0] = 0;
      }
    }
  }
  if (netapi != NULL) FreeLibrary(netapi);
}

/* One object per text; the texts lie `stride` bytes apart. */
static void WriteList(const char* key, const char* field, const char* texts, int count, size_t stride) {
  JsonOpenArray(key);
  for (int at = 0; at < count; ++at) {
    JsonOpenObject(NULL);
    JsonTextOrNull(field, texts + (size_t)at * stride);
    JsonClose();
  }
  JsonClose();
}

void WriteNetwork(void) {
  static Adapters found;
  OSVERSIONINFOW version;
  memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(version);
  GetVersionExW(&version);
  const char* path = "registry";
  if (version.dwPlatformId != VER_PLATFORM_WIN32_NT || version.dwMajorVersion < 4 ||
      (WalkCards(&found) && found.addressCount == 0)) {
    path = "NetBIOS";
    AskNetbios(&found);
  }

  JsonOpenObject("network");
  JsonText("path", path);
  JsonInteger("status", found.status);
  int anyAddress = 0;
  for (int at = 0; at < found.addressCount; ++at) anyAddress = anyAddress || found.addresses[at][0] != 0;
  JsonBoolean("address_found", anyAddress);
  JsonInteger("adapter_count",
              found.addressCount > found.descriptionCount ? found.addressCount : found.descriptionCount);
  if (found.descriptionCount == found.addressCount) {
    JsonOpenArray("adapters");
    for (int at = 0; at < found.addressCount; ++at) {
      JsonOpenObject(NULL);
      JsonTextOrNull("description", found.descriptions[at]);
      JsonTextOrNull("address", found.addresses[at]);
      JsonClose();
    }
    JsonClose();
  } else {
    /* An adapter without a readable description leaves lists that do not pair up. */
    WriteList("descriptions", "description", found.descriptions[0], found.descriptionCount,
              sizeof(found.descriptions[0]));
    WriteList("addresses", "address", found.addresses[0], found.addressCount, sizeof(found.addresses[0]));
  }
  JsonClose();
}
