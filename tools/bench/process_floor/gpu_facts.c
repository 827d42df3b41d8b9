/* The GPUs section: DXGI's adapters (dxgi.dll loaded at run time, one factory), each one's
   description, user-mode driver version and outputs, and its driver key under the display class,
   found by MatchingDeviceId or else by the device instance of its GPU LUID. The levels are only
   measured on request, so they are null here as in the default report. */
#include <d3d10.h>
#include <dxgi.h>
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

#define DISPLAY_CLASS L"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}"
#define GPU_LUID_PROPERTY L"\\Properties\\{60B193CB-5276-4D0F-96FC-F173ABAD3EC6}\\0002"
#define NAME_UNITS 256
#define MAX_OUTPUTS 16

typedef HRESULT(WINAPI* CreateFactoryEntry)(REFIID, void**);

typedef struct {
  int found;
  WCHAR subkey[NAME_UNITS];
  char date[NAME_UNITS];
  char provider[NAME_UNITS];
} DriverKey;

/* A text value, zero-terminated whatever the registry holds; empty when it is not a text. */
static void ReadText(HKEY key, const WCHAR* name, WCHAR (*text)[NAME_UNITS]) {
  DWORD type = 0, bytes = sizeof(*text) - sizeof(WCHAR);
  (*text)[0] = 0;
  if (RegQueryValueExW(key, name, NULL, &type, (BYTE*)*text, &bytes) != ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ))
    bytes = 0;
  (*text)[bytes / sizeof(WCHAR)] = 0;
}

static int IsDriverKeyName(const WCHAR* name) {
  int at = 0;
  for (; name[at] != 0; ++at)
    if (at >= 4 || name[at] < L'0' || name[at] > L'9') return 0;
  return at == 4;
}

/* The hex number of a whole field of at most eight digits; -1 otherwise. */
static long long HexField(const WCHAR* field, size_t units) {
  if (units == 0 || units > 8) return -1;
  long long value = 0;
  for (size_t at = 0; at < units; ++at) {
    WCHAR unit = field[at];
    int digit = unit >= L'0' && unit <= L'9'   ? unit - L'0'
                : unit >= L'a' && unit <= L'f' ? unit - L'a' + 10
                : unit >= L'A' && unit <= L'F' ? unit - L'A' + 10
                                               : -1;
    if (digit < 0) return -1;
    value = value << 4 | digit;
  }
  return value;
}

/* How many ids the hardware id names when all of them are the adapter's, vendor and device at
   least; 0 otherwise. A subsystem or revision that is not a number matches any. */
static int Specificity(const WCHAR* id, const DXGI_ADAPTER_DESC1* desc) {
  static const WCHAR* const kPrefixes[4] = {L"ven_", L"dev_", L"subsys_", L"rev_"};
  long long named[4] = {-1, -1, -1, -1}; /* -1: not named, or not a number */
  for (const WCHAR* start = id;;) {
    const WCHAR* end = start;
    while (*end != 0 && *end != L'&' && *end != L'\\') ++end;
    for (int field = 0; field < 4; ++field) {
      size_t length = wcslen(kPrefixes[field]);
      if ((size_t)(end - start) >= length && _wcsnicmp(start, kPrefixes[field], length) == 0)
        named[field] = HexField(start + length, (size_t)(end - start) - length);
    }
    if (*end == 0) break;
    start = end + 1;
  }
  const long long adapter[4] = {desc->VendorId, desc->DeviceId, desc->SubSysId, desc->Revision};
  int count = 0;
  for (int field = 0; field < 4; ++field) {
    if (named[field] < 0 && field >= 2) continue;
    if (named[field] != adapter[field]) return 0;
    ++count;
  }
  return count;
}

static void ByMatchingDeviceId(HKEY displayClass, const DXGI_ADAPTER_DESC1* desc, DriverKey* key) {
  int best = 0;
  WCHAR name[NAME_UNITS];
  for (DWORD index = 0;; ++index) {
    LSTATUS status = RegEnumKeyW(displayClass, index, name, NAME_UNITS);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return;
    HKEY driver;
    if (!IsDriverKeyName(name) || RegOpenKeyExW(displayClass, name, 0, KEY_READ, &driver) != ERROR_SUCCESS)
      continue;
    WCHAR matching[NAME_UNITS];
    ReadText(driver, L"MatchingDeviceId", &matching);
    RegCloseKey(driver);
    int specificity = matching[0] != 0 ? Specificity(matching, desc) : 0;
    if (specificity > best) {
      best = specificity;
      key->found = 1;
      memcpy(key->subkey, name, sizeof(name));
    }
  }
}

/* Whether the device instance at `path` under the PCI devices has the adapter's GPU LUID. */
static int HasLuid(HKEY devices, const WCHAR* device, const WCHAR* instance, const LUID* luid) {
  WCHAR path[3 * NAME_UNITS];
  if (_snwprintf(path, 3 * NAME_UNITS, L"%ls\\%ls%ls", device, instance, GPU_LUID_PROPERTY) < 0) return 0;
  HKEY property;
  if (RegOpenKeyExW(devices, path, 0, KEY_READ, &property) != ERROR_SUCCESS) return 0;
  BYTE bytes[8];
  DWORD size = sizeof(bytes);
  LSTATUS status = RegQueryValueExW(property, L"", NULL, NULL, bytes, &size);
  RegCloseKey(property);
  return status == ERROR_SUCCESS && size == 8 && memcmp(bytes, &luid->LowPart, 4) == 0 &&
         memcmp(bytes + 4, &luid->HighPart, 4) == 0;
}

/* The driver key the first device instance of the adapter's GPU LUID names in its Driver value. */
static void ByLuid(const DXGI_ADAPTER_DESC1* desc, DriverKey* key) {
  HKEY devices;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Enum\\PCI", 0, KEY_READ, &devices) !=
      ERROR_SUCCESS)
    return;
  WCHAR device[NAME_UNITS], instance[NAME_UNITS];
  int matched = 0;
  for (DWORD d = 0; !matched && RegEnumKeyW(devices, d, device, NAME_UNITS) == ERROR_SUCCESS; ++d) {
    HKEY deviceKey;
    if (RegOpenKeyExW(devices, device, 0, KEY_READ, &deviceKey) != ERROR_SUCCESS) continue;
    for (DWORD i = 0; !matched && RegEnumKeyW(deviceKey, i, instance, NAME_UNITS) == ERROR_SUCCESS; ++i) {
      if (!HasLuid(devices, device, instance, &desc->AdapterLuid)) continue;
      HKEY instanceKey;
      if (RegOpenKeyExW(deviceKey, instance, 0, KEY_READ, &instanceKey) != ERROR_SUCCESS) break;
      WCHAR driver[NAME_UNITS];
      ReadText(instanceKey, L"Driver", &driver);
      RegCloseKey(instanceKey);
      if (driver[0] == 0) break; /* the next device may have one */
      const WCHAR* last = wcsrchr(driver, L'\\');
      last = last != NULL ? last + 1 : driver;
      /* The first instance of the LUID naming a driver decides, whether or not it names a key. */
      matched = 1;
      if (IsDriverKeyName(last)) {
        key->found = 1;
        wcscpy(key->subkey, last);
      }
    }
    RegCloseKey(deviceKey);
  }
  RegCloseKey(devices);
}

static void ReadDriverKey(const DXGI_ADAPTER_DESC1* desc, DriverKey* key) {
  memset(key, 0, sizeof(*key));
  HKEY displayClass;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, DISPLAY_CLASS, 0, KEY_READ, &displayClass) != ERROR_SUCCESS) return;
  ByMatchingDeviceId(displayClass, desc, key);
  if (!key->found) ByLuid(desc, key);
  HKEY driver;
  if (key->found && RegOpenKeyExW(displayClass, key->subkey, 0, KEY_READ, &driver) == ERROR_SUCCESS) {
    WCHAR text[NAME_UNITS];
    ReadText(driver, L"DriverDate", &text);
    Narrow(text, NAME_UNITS, key->date, sizeof(key->date));
    ReadText(driver, L"ProviderName", &text);
    Narrow(text, NAME_UNITS, key->provider, sizeof(key->provider));
    RegCloseKey(driver);
  } else {
    key->found = 0;
  }
  RegCloseKey(displayClass);
}

/* DriverDate as written, month-day-year, in seconds since 1970; zero when it is no date. */
static int DriverDate(const char* text, long long* seconds) {
  unsigned month = 0, day = 0, year = 0;
  char end = 0;
  if (sscanf(text, "%u-%u-%u%c", &month, &day, &year, &end) != 3 || month > 12 || day > 31 || year > 9999)
    return 0;
  SYSTEMTIME time;
  memset(&time, 0, sizeof(time));
  time.wYear = (WORD)year;
  time.wMonth = (WORD)month;
  time.wDay = (WORD)day;
  FILETIME file;
  if (!SystemTimeToFileTime(&time, &file)) return 0;
  *seconds = (long long)((((ULONGLONG)file.dwHighDateTime << 32 | file.dwLowDateTime) / 10000000ULL)) -
             11644473600LL;
  return 1;
}

/* The user-mode driver's version as a.b.c.d; empty when DXGI gives none. */
static void DriverVersion(IDXGIAdapter1* adapter, char* text, size_t size) {
  LARGE_INTEGER umd;
  HRESULT result = adapter->lpVtbl->CheckInterfaceSupport(adapter, &IID_IDXGIDevice, &umd);
  if (result == DXGI_ERROR_UNSUPPORTED)
    result = adapter->lpVtbl->CheckInterfaceSupport(adapter, &IID_ID3D10Device, &umd);
  text[0] = 0;
  if (SUCCEEDED(result))
    snprintf(text, size, "%u.%u.%u.%u", (unsigned)HIWORD(umd.HighPart), (unsigned)LOWORD(umd.HighPart),
             (unsigned)HIWORD(umd.LowPart), (unsigned)LOWORD(umd.LowPart));
}

/* The outputs as the report lists them ("\\.\DISPLAY1 0,0 1280x1024; ..."); how many there are,
   -1 when they could not be listed. */
static int Outputs(IDXGIAdapter1* adapter, char* text, size_t size) {
  size_t used = 0;
  text[0] = 0;
  for (UINT index = 0;; ++index) {
    IDXGIOutput* output = NULL;
    HRESULT result = adapter->lpVtbl->EnumOutputs(adapter, index, &output);
    if (result == DXGI_ERROR_NOT_FOUND) return (int)index;
    if (FAILED(result)) return -1;
    DXGI_OUTPUT_DESC desc;
    memset(&desc, 0, sizeof(desc));
    result = output->lpVtbl->GetDesc(output, &desc);
    output->lpVtbl->Release(output);
    if (FAILED(result)) return -1;
    char name[sizeof(desc.DeviceName) / sizeof(WCHAR) + 1];
    Narrow(desc.DeviceName, sizeof(desc.DeviceName) / sizeof(WCHAR), name, sizeof(name));
    const RECT* at = &desc.DesktopCoordinates;
    int written = snprintf(text + used, size - used, "%s%s %ld,%ld %ldx%ld%s", used != 0 ? "; " : "", name,
                           at->left, at->top, at->right - at->left, at->bottom - at->top,
                           desc.AttachedToDesktop ? "" : " (not on the desktop)");
    if (written > 0) used = used + (size_t)written < size ? used + (size_t)written : size - 1;
  }
}

static void Hex(const char* key, unsigned value, int digits) {
  char text[16];
  snprintf(text, sizeof(text), "%0*X", digits, value);
  JsonText(key, text);
}

static void WriteAdapter(IDXGIAdapter1* adapter, const DXGI_ADAPTER_DESC1* desc) {
  char name[sizeof(desc->Description) / sizeof(WCHAR) + 1];
  Narrow(desc->Description, sizeof(desc->Description) / sizeof(WCHAR), name, sizeof(name));
  char version[32], outputs[1024];
  DriverVersion(adapter, version, sizeof(version));
  int outputCount = Outputs(adapter, outputs, sizeof(outputs));
  DriverKey key;
  ReadDriverKey(desc, &key);
  long long date = 0;
  int dated = key.found && DriverDate(key.date, &date);

  JsonOpenObject(NULL);
  JsonText("name", name);
  Hex("vendor_id", desc->VendorId, 4);
  Hex("device_id", desc->DeviceId, 4);
  Hex("subsystem_id", desc->SubSysId, 8);
  Hex("revision", desc->Revision, 2);
  JsonBoolean("software", (desc->Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0);
  JsonUnsigned("dedicated_video_bytes", desc->DedicatedVideoMemory);
  JsonUnsigned("dedicated_system_bytes", desc->DedicatedSystemMemory);
  JsonUnsigned("shared_system_bytes", desc->SharedSystemMemory);
  JsonTextOrNull("driver_version", version);
  JsonMoment("driver_date", dated, date);
  JsonTextOrNull("driver_provider", key.found ? key.provider : "");
  char subkey[NAME_UNITS];
  Narrow(key.subkey, NAME_UNITS, subkey, sizeof(subkey));
  JsonTextOrNull("driver_key", key.found ? subkey : "");
  if (outputCount >= 0)
    JsonInteger("output_count", outputCount);
  else
    JsonNull("output_count");
  JsonTextOrNull("outputs", outputCount > 0 ? outputs : "");
  static const char* const kNotGathered[] = {"certified",     "certified_by", "direct3d_level",
                                             "vulkan_device", "vulkan_api",   "vulkan_driver"};
  for (size_t at = 0; at < sizeof(kNotGathered) / sizeof(kNotGathered[0]); ++at) JsonNull(kNotGathered[at]);
  JsonClose();
}

void WriteGpus(void) {
  JsonOpenObject("gpus");
  HMODULE dxgi = LoadLibraryW(L"dxgi.dll");
  CreateFactoryEntry create =
      dxgi != NULL ? (CreateFactoryEntry)(void*)GetProcAddress(dxgi, "CreateDXGIFactory1") : NULL;
  IDXGIFactory1* factory = NULL;
  if (create == NULL || FAILED(create(&IID_IDXGIFactory1, (void**)&factory))) factory = NULL;
  UINT count = 0;
  int hardware = 0;
  unsigned long long largest = 0;
  /* The section's facts follow its table, once they are known; the agreement compares by key. */
  JsonOpenArray("adapters");
  for (; factory != NULL; ++count) {
    IDXGIAdapter1* adapter = NULL;
    if (FAILED(factory->lpVtbl->EnumAdapters1(factory, count, &adapter))) break;
    DXGI_ADAPTER_DESC1 desc;
    memset(&desc, 0, sizeof(desc));
    if (SUCCEEDED(adapter->lpVtbl->GetDesc1(adapter, &desc))) {
      WriteAdapter(adapter, &desc);
      if ((desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) == 0) {
        hardware = 1;
        if (desc.DedicatedVideoMemory > largest) largest = desc.DedicatedVideoMemory;
      }
    }
    adapter->lpVtbl->Release(adapter);
  }
  JsonClose();
  if (factory != NULL) {
    JsonInteger("adapter_count", count);
    if (hardware)
      JsonInteger("largest_dedicated_video_mib", (long long)(largest >> 20));
    else
      JsonNull("largest_dedicated_video_mib");
    factory->lpVtbl->Release(factory);
  } else {
    JsonNull("adapter_count");
    JsonNull("largest_dedicated_video_mib");
  }
  JsonNull("certified");
  JsonClose();
  if (dxgi != NULL) FreeLibrary(dxgi);
}
