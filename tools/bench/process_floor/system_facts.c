/* The OS release, the processor's cores, the monitors, the runtimes and a pending reboot, read as
   the inventory reads them for dumpconfig, each value within the bytes the system gave. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

typedef LONG(WINAPI* DpiForMonitorEntry)(HMONITOR, int, UINT*, UINT*);
typedef UINT(WINAPI* DpiForSystemEntry)(void);
typedef DPI_AWARENESS_CONTEXT(WINAPI* SetAwarenessEntry)(DPI_AWARENESS_CONTEXT);
typedef LONG(NTAPI* RtlGetVersionEntry)(PRTL_OSVERSIONINFOW);

#define MAX_MONITORS 64

/* A REG_SZ (or REG_EXPAND_SZ) as 8-bit text, empty when it is none; the read's status. */
static LSTATUS ReadText(HKEY key, const WCHAR* name, char* out, size_t size) {
  WCHAR text[256];
  DWORD bytes = sizeof(text);
  DWORD type = REG_NONE;
  out[0] = 0;
  LSTATUS status = RegQueryValueExW(key, name, NULL, &type, (BYTE*)text, &bytes);
  if (status == ERROR_SUCCESS && (type == REG_SZ || type == REG_EXPAND_SZ))
    Narrow(text, bytes / sizeof(WCHAR), out, size);
  return status;
}

/* A REG_DWORD of exactly four bytes. */
static int ReadDword(HKEY key, const WCHAR* name, DWORD* value) {
  BYTE data[8];
  DWORD bytes = sizeof(data);
  DWORD type = REG_NONE;
  if (RegQueryValueExW(key, name, NULL, &type, data, &bytes) != ERROR_SUCCESS || type != REG_DWORD || bytes != 4)
    return 0;
  *value = data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
  return 1;
}

/* Decimal digits alone, within 32 bits. */
static int WholeNumber(const char* text, DWORD* value) {
  unsigned long long number = 0;
  size_t length = strlen(text);
  if (length == 0 || length > 10) return 0;
  for (size_t at = 0; at < length; ++at) {
    if (text[at] < '0' || text[at] > '9') return 0;
    number = number * 10 + (unsigned)(text[at] - '0');
  }
  if (number > 0xFFFFFFFFull) return 0;
  *value = (DWORD)number;
  return 1;
}

/* Two to four numbers joined by dots, each below 2^31, into `parts` (the rest 0). */
static int VersionParts(const char* text, unsigned long parts[4]) {
  int count = 0;
  memset(parts, 0, 4 * sizeof(parts[0]));
  const char* at = text;
  for (;;) {
    if (*at < '0' || *at > '9' || count == 4) return 0;
    unsigned long long number = 0;
    while (*at >= '0' && *at <= '9') {
      number = number * 10 + (unsigned)(*at++ - '0');
      if (number >= 0x80000000ull) return 0;
    }
    parts[count++] = (unsigned long)number;
    if (*at == 0) return count >= 2;
    if (*at++ != '.') return 0;
  }
}

static void JsonVersionOrNull(const char* key, const char* text) {
  unsigned long parts[4];
  if (VersionParts(text, parts))
    JsonText(key, text);
  else
    JsonNull(key);
}

void WriteOsRelease(void) {
  char product[256] = "", edition[256] = "", display[256] = "", build[256] = "", type[256] = "";
  DWORD buildNumber = 0, revision = 0, major = 0, minor = 0;
  int hasBuild = 0, hasRevision = 0, hasMajorMinor = 0;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", 0, KEY_READ, &key) ==
      ERROR_SUCCESS) {
    ReadText(key, L"ProductName", product, sizeof(product));
    ReadText(key, L"EditionID", edition, sizeof(edition));
    if (ReadText(key, L"DisplayVersion", display, sizeof(display)) == ERROR_FILE_NOT_FOUND)
      ReadText(key, L"ReleaseId", display, sizeof(display));
    ReadText(key, L"CurrentBuildNumber", build, sizeof(build));
    hasBuild = WholeNumber(build, &buildNumber);
    hasRevision = ReadDword(key, L"UBR", &revision);
    if (hasBuild && hasRevision) {
      hasMajorMinor = ReadDword(key, L"CurrentMajorVersionNumber", &major);
      hasMajorMinor = ReadDword(key, L"CurrentMinorVersionNumber", &minor) && hasMajorMinor;
      if (!hasMajorMinor) {
        RTL_OSVERSIONINFOW version;
        memset(&version, 0, sizeof(version));
        version.dwOSVersionInfoSize = sizeof(version);
        RtlGetVersionEntry rtlGetVersion =
            (RtlGetVersionEntry)(void*)GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
        hasMajorMinor = rtlGetVersion != NULL && rtlGetVersion(&version) == 0;
        major = version.dwMajorVersion;
        minor = version.dwMinorVersion;
      }
    }
    ReadText(key, L"InstallationType", type, sizeof(type));
    RegCloseKey(key);
  }
  JsonOpenObject("os");
  JsonTextOrNull("product_name", product);
  JsonTextOrNull("edition", edition);
  JsonTextOrNull("display_version", display);
  if (hasBuild)
    JsonInteger("build", buildNumber);
  else
    JsonNull("build");
  if (hasRevision)
    JsonInteger("update_revision", revision);
  else
    JsonNull("update_revision");
  if (hasBuild && hasRevision && hasMajorMinor) {
    char version[64];
    snprintf(version, sizeof(version), "%lu.%lu.%lu.%lu", (unsigned long)major, (unsigned long)minor,
             (unsigned long)buildNumber, (unsigned long)revision);
    JsonText("version", version);
  } else {
    JsonNull("version");
  }
  JsonTextOrNull("installation_type", type);
  JsonClose();
}

/* Cores and their logical processors from the core records, walked by their Size fields; 0 when
   the records cannot be asked or read. */
static int CountCoreRecords(long long* physical, long long* logical) {
  const size_t header = 8, groupCountAt = 30, masksAt = 32, maskBytes = 16;
  DWORD bytes = 0;
  if (GetLogicalProcessorInformationEx(RelationProcessorCore, NULL, &bytes) || GetLastError() != ERROR_INSUFFICIENT_BUFFER)
    return 0;
  BYTE* list = malloc(bytes);
  int counted = list != NULL &&
                GetLogicalProcessorInformationEx(RelationProcessorCore, (PSYSTEM_LOGICAL_PROCESSOR_INFORMATION_EX)list,
                                                 &bytes);
  *physical = *logical = 0;
  for (size_t at = 0; counted && at < bytes;) {
    const BYTE* record = list + at;
    DWORD size = 0;
    if (bytes - at < header) break;
    memcpy(&size, record + 4, 4);
    if (size < header || size > bytes - at) break;
    if (*(const DWORD*)record == RelationProcessorCore && size >= masksAt) {
      WORD groups = 0;
      memcpy(&groups, record + groupCountAt, 2);
      if (groups > (size - masksAt) / maskBytes) break;
      ++*physical;
      for (WORD group = 0; group < groups; ++group) {
        unsigned long long mask = 0;
        memcpy(&mask, record + masksAt + group * maskBytes, 8);
        *logical += __builtin_popcountll(mask);
      }
    }
    at += size;
  }
  free(list);
  return counted;
}

/* The older list of the process's group, where the records cannot be asked. */
static void CountCoreMasks(long long* physical, long long* logical) {
  DWORD bytes = 0;
  *physical = *logical = 0;
  GetLogicalProcessorInformation(NULL, &bytes);
  SYSTEM_LOGICAL_PROCESSOR_INFORMATION* list = malloc(bytes);
  if (list == NULL || !GetLogicalProcessorInformation(list, &bytes)) bytes = 0;
  for (DWORD at = 0; at < bytes / sizeof(*list); ++at)
    if (list[at].Relationship == RelationProcessorCore) {
      ++*physical;
      *logical += __builtin_popcountll(list[at].ProcessorMask);
    }
  free(list);
}

void WriteCores(void) {
  long long physical = 0, logical = 0;
  if (!CountCoreRecords(&physical, &logical)) CountCoreMasks(&physical, &logical);
  if (physical > 0) {
    JsonInteger("physical_cores", physical);
    JsonInteger("logical_processors", logical);
  } else {
    JsonNull("physical_cores");
    JsonNull("logical_processors");
  }
}

typedef struct {
  HMONITOR handles[MAX_MONITORS];
  int count;
} Monitors;

static BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC dc, LPRECT rect, LPARAM data) {
  (void)dc;
  (void)rect;
  Monitors* monitors = (Monitors*)data;
  if (monitors->count < MAX_MONITORS) monitors->handles[monitors->count++] = monitor;
  return TRUE;
}

/* The system's DPI, where the monitor's own cannot be asked; 0 when none. */
static UINT SystemDpi(void) {
  DpiForSystemEntry forSystem =
      (DpiForSystemEntry)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForSystem");
  UINT dpi = forSystem != NULL ? forSystem() : 0;
  if (dpi != 0) return dpi;
  HDC screen = GetDC(NULL);
  if (screen == NULL) return 0;
  int caps = GetDeviceCaps(screen, LOGPIXELSX);
  ReleaseDC(NULL, screen);
  return caps > 0 ? (UINT)caps : 0;
}

void WriteMonitors(void) {
  /* The thread sees each monitor's own DPI while it reads them, then its awareness comes back. */
  SetAwarenessEntry setAwareness = (SetAwarenessEntry)(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"),
                                                                            "SetThreadDpiAwarenessContext");
  DPI_AWARENESS_CONTEXT previous = NULL;
  if (setAwareness != NULL) {
    previous = setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    if (previous == NULL) previous = setAwareness(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  Monitors monitors;
  memset(&monitors, 0, sizeof(monitors));
  BOOL listed = EnumDisplayMonitors(NULL, NULL, AddMonitor, (LPARAM)&monitors);
  HMODULE shcore = LoadLibraryW(L"shcore.dll");
  DpiForMonitorEntry forMonitor =
      shcore != NULL ? (DpiForMonitorEntry)(void*)GetProcAddress(shcore, "GetDpiForMonitor") : NULL;
  int systemAsked = 0;
  UINT systemDpi = 0, primaryDpi = 0;
  JsonOpenObject("monitors");
  if (!listed) {
    JsonNull("count");
    JsonNull("primary_dpi");
    JsonNull("primary_scale_percent");
  } else {
    JsonInteger("count", monitors.count);
    JsonOpenArray("list");
    for (int at = 0; at < monitors.count; ++at) {
      MONITORINFOEXW info;
      memset(&info, 0, sizeof(info));
      info.cbSize = sizeof(info);
      int placed = GetMonitorInfoW(monitors.handles[at], (MONITORINFO*)&info);
      WCHAR device[CCHDEVICENAME + 1] = {0};
      memcpy(device, info.szDevice, sizeof(info.szDevice));
      DEVMODEW mode;
      memset(&mode, 0, sizeof(mode));
      mode.dmSize = sizeof(mode);
      int moded = placed && EnumDisplaySettingsW(device, ENUM_CURRENT_SETTINGS, &mode);
      UINT x = 0, y = 0, dpi = 0;
      if (forMonitor != NULL && forMonitor(monitors.handles[at], 0, &x, &y) == 0 && x != 0) {
        dpi = x;
      } else {
        if (!systemAsked) systemDpi = SystemDpi();
        systemAsked = 1;
        dpi = systemDpi;
      }
      int primary = placed && (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
      if (primary) primaryDpi = dpi;
      JsonOpenObject(NULL);
      if (placed) {
        char name[CCHDEVICENAME * 3 + 1];
        Narrow(device, CCHDEVICENAME, name, sizeof(name));
        JsonText("device", name);
        JsonBoolean("primary", primary);
        JsonInteger("left", info.rcMonitor.left);
        JsonInteger("top", info.rcMonitor.top);
        JsonInteger("width", info.rcMonitor.right > info.rcMonitor.left
                                 ? (long long)info.rcMonitor.right - info.rcMonitor.left
                                 : 0);
        JsonInteger("height", info.rcMonitor.bottom > info.rcMonitor.top
                                  ? (long long)info.rcMonitor.bottom - info.rcMonitor.top
                                  : 0);
      } else {
        const char* keys[] = {"device", "primary", "left", "top", "width", "height"};
        for (int key = 0; key < 6; ++key) JsonNull(keys[key]);
      }
      if (moded && mode.dmDisplayFrequency > 1)
        JsonInteger("refresh_rate_hz", mode.dmDisplayFrequency);
      else
        JsonNull("refresh_rate_hz");
      if (dpi != 0) {
        JsonInteger("dpi", dpi);
        JsonInteger("scale_percent", ((long long)dpi * 100 + 48) / 96);
      } else {
        JsonNull("dpi");
        JsonNull("scale_percent");
      }
      JsonClose();
    }
    JsonClose();
    if (primaryDpi != 0) {
      JsonInteger("primary_dpi", primaryDpi);
      JsonInteger("primary_scale_percent", ((long long)primaryDpi * 100 + 48) / 96);
    } else {
      JsonNull("primary_dpi");
      JsonNull("primary_scale_percent");
    }
  }
  JsonClose();
  if (shcore != NULL) FreeLibrary(shcore);
  if (previous != NULL) setAwareness(previous);
}

/* One architecture of the Visual C++ redistributable: the 32-bit registry view first, then the
   64-bit one. */
static void WriteVisualCpp(const WCHAR* path, const char* installedKey, const char* versionKey) {
  const REGSAM views[] = {KEY_WOW64_32KEY, KEY_WOW64_64KEY};
  HKEY key = NULL;
  LSTATUS status = ERROR_FILE_NOT_FOUND;
  for (int view = 0; view < 2 && status == ERROR_FILE_NOT_FOUND; ++view)
    status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ | views[view], &key);
  if (status != ERROR_SUCCESS) {
    if (status == ERROR_FILE_NOT_FOUND)
      JsonBoolean(installedKey, 0);
    else
      JsonNull(installedKey);
    JsonNull(versionKey);
    return;
  }
  DWORD installed = 0, parts[4] = {0};
  if (!ReadDword(key, L"Installed", &installed)) {
    JsonNull(installedKey);
    JsonNull(versionKey);
  } else if (installed != 1) {
    JsonBoolean(installedKey, 0);
    JsonNull(versionKey);
  } else {
    JsonBoolean(installedKey, 1);
    const WCHAR* names[] = {L"Major", L"Minor", L"Bld", L"Rbld"};
    int read = 1;
    for (int part = 0; part < 4 && read; ++part) read = ReadDword(key, names[part], &parts[part]);
    char text[256];
    ReadText(key, L"Version", text, sizeof(text));
    if (read) {
      snprintf(text, sizeof(text), "%lu.%lu.%lu.%lu", (unsigned long)parts[0], (unsigned long)parts[1],
               (unsigned long)parts[2], (unsigned long)parts[3]);
      JsonText(versionKey, text);
    } else {
      JsonNull(versionKey);
    }
  }
  RegCloseKey(key);
}

/* The .NET Framework product whose least release number `release` reaches. */
static const char* FrameworkProduct(DWORD release) {
  static const struct {
    DWORD release;
    const char* name;
  } products[] = {{533320, "4.8.1"}, {528040, "4.8"},   {461808, "4.7.2"}, {461308, "4.7.1"},
                  {460798, "4.7"},   {394802, "4.6.2"}, {394254, "4.6.1"}, {393295, "4.6"},
                  {379893, "4.5.2"}, {378675, "4.5.1"}, {378389, "4.5"}};
  for (size_t at = 0; at < sizeof(products) / sizeof(products[0]); ++at)
    if (release >= products[at].release) return products[at].name;
  return NULL;
}

static void WriteDotNetFramework(void) {
  HKEY key;
  DWORD release = 0;
  int hasRelease = 0;
  char version[256] = "";
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\NET Framework Setup\\NDP\\v4\\Full", 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    hasRelease = ReadDword(key, L"Release", &release);
    ReadText(key, L"Version", version, sizeof(version));
    RegCloseKey(key);
  }
  const char* product = hasRelease ? FrameworkProduct(release) : NULL;
  if (hasRelease)
    JsonInteger("dotnet_framework_release", release);
  else
    JsonNull("dotnet_framework_release");
  JsonTextOrNull("dotnet_framework", product != NULL ? product : "");
  JsonVersionOrNull("dotnet_framework_version", version);
}

/* The version folders of the .NET runtime's shared folder, the newest of them, and each. */
static void WriteDotNetRuntimes(void) {
  WCHAR pattern[MAX_PATH + 64];
  DWORD units = GetEnvironmentVariableW(L"ProgramFiles", pattern, MAX_PATH);
  if (units == 0 || units >= MAX_PATH) {
    JsonNull("dotnet_count");
    JsonNull("dotnet_latest");
    return;
  }
  wcscpy(pattern + units, L"\\dotnet\\shared\\Microsoft.NETCore.App\\*");
  WIN32_FIND_DATAW entry;
  HANDLE listing = FindFirstFileW(pattern, &entry);
  if (listing == INVALID_HANDLE_VALUE && GetLastError() != ERROR_PATH_NOT_FOUND &&
      GetLastError() != ERROR_FILE_NOT_FOUND) {
    JsonNull("dotnet_count");
    JsonNull("dotnet_latest");
    return;
  }
  static char names[64][MAX_PATH];
  int count = 0, newest = -1;
  unsigned long newestParts[4] = {0};
  while (listing != INVALID_HANDLE_VALUE) {
    char name[MAX_PATH];
    Narrow(entry.cFileName, MAX_PATH, name, sizeof(name));
    if ((entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 && name[0] != 0 && strcmp(name, ".") != 0 &&
        strcmp(name, "..") != 0 && count < 64) {
      unsigned long parts[4];
      if (VersionParts(name, parts)) {
        int newer = newest < 0;
        for (int part = 0; part < 4 && !newer; ++part) {
          if (parts[part] != newestParts[part]) {
            newer = parts[part] > newestParts[part];
            break;
          }
        }
        if (newer) {
          newest = count;
          memcpy(newestParts, parts, sizeof(parts));
        }
      }
      strcpy(names[count++], name);
    }
    if (!FindNextFileW(listing, &entry)) {
      FindClose(listing);
      listing = INVALID_HANDLE_VALUE;
    }
  }
  JsonInteger("dotnet_count", count);
  JsonTextOrNull("dotnet_latest", newest >= 0 ? names[newest] : "");
  JsonOpenArray("dotnet");
  for (int at = 0; at < count; ++at) {
    JsonOpenObject(NULL);
    JsonVersionOrNull("version", names[at]);
    JsonClose();
  }
  JsonClose();
}

void WriteRuntimes(void) {
  JsonOpenObject("runtimes");
  WriteVisualCpp(L"SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x64", "vcpp_x64_installed",
                 "vcpp_x64_version");
  WriteVisualCpp(L"SOFTWARE\\Microsoft\\VisualStudio\\14.0\\VC\\Runtimes\\x86", "vcpp_x86_installed",
                 "vcpp_x86_version");
  WriteDotNetFramework();
  WriteDotNetRuntimes();
  JsonClose();
}

/* 1 when the key is there, 0 when not, -1 when it cannot be told. */
static int KeyThere(const WCHAR* path) {
  HKEY key;
  LSTATUS status = RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_READ, &key);
  if (status == ERROR_SUCCESS) RegCloseKey(key);
  return status == ERROR_SUCCESS ? 1 : status == ERROR_FILE_NOT_FOUND ? 0 : -1;
}

/* The files waiting to be renamed or deleted: each non-empty name where a source is due; -1 when
   the list cannot be read. */
static long long WaitingFiles(void) {
  HKEY key;
  LSTATUS status =
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager", 0, KEY_READ, &key);
  if (status != ERROR_SUCCESS) return status == ERROR_FILE_NOT_FOUND ? 0 : -1;
  BYTE first[512];
  BYTE* data = first;
  DWORD bytes = sizeof(first), type = REG_NONE;
  status = RegQueryValueExW(key, L"PendingFileRenameOperations", NULL, &type, data, &bytes);
  if (status == ERROR_MORE_DATA && (data = malloc(bytes)) != NULL)
    status = RegQueryValueExW(key, L"PendingFileRenameOperations", NULL, &type, data, &bytes);
  RegCloseKey(key);
  long long sources = status == ERROR_FILE_NOT_FOUND ? 0 : -1;
  if (status == ERROR_SUCCESS && type == REG_MULTI_SZ) {
    const size_t units = bytes / 2;
    int source = 1;
    sources = 0;
    for (size_t at = 0; at < units;) {
      size_t length = 0;
      while (at + length < units && (data[2 * (at + length)] | data[2 * (at + length) + 1]) != 0) ++length;
      if (source && length == 0) break;
      sources += source;
      source = !source;
      at += length + 1;
    }
  }
  if (data != first) free(data);
  return sources;
}

void WriteReboot(void) {
  const int servicing =
      KeyThere(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Component Based Servicing\\RebootPending");
  const int update = KeyThere(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\WindowsUpdate\\Auto Update\\RebootRequired");
  const long long waiting = WaitingFiles();
  const int renames = waiting < 0 ? -1 : waiting > 0;
  const int pending = servicing == 1 || update == 1 || renames == 1 ? 1 : servicing < 0 || update < 0 || renames < 0 ? -1 : 0;
  const struct {
    const char* key;
    int value;
  } signals[] = {{"pending", pending}, {"component_servicing", servicing}, {"update_agent", update}, {"file_renames", renames}};
  JsonOpenObject("reboot");
  for (size_t at = 0; at < sizeof(signals) / sizeof(signals[0]); ++at) {
    if (signals[at].value < 0)
      JsonNull(signals[at].key);
    else
      JsonBoolean(signals[at].key, signals[at].value);
  }
  if (waiting < 0)
    JsonNull("file_rename_count");
  else
    JsonInteger("file_rename_count", waiting);
  JsonClose();
}
