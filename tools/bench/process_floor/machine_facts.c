/* Memory, processor, host, OS level, locale and environment. */
#include <locale.h>
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

static void WriteMebibytes(const char* key, DWORDLONG bytes) {
  char text[64];
  snprintf(text, sizeof(text), "%.3f", (double)bytes / 1048576.0);
  JsonNumber(key, text);
}

void WriteMemory(void) {
  const DWORDLONG required = 0xFF00000;
  MEMORYSTATUSEX memory;
  memset(&memory, 0, sizeof(memory));
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);
  JsonOpenObject("memory");
  WriteMebibytes("physical_mib", memory.ullTotalPhys);
  WriteMebibytes("virtual_mib", memory.ullTotalVirtual);
  WriteMebibytes("paging_mib", memory.ullTotalPageFile);
  JsonInteger("check", memory.ullTotalPhys < required ? -1 : 0);
  JsonUnsigned("found_bytes", memory.ullTotalPhys);
  JsonUnsigned("required_bytes", required);
  JsonClose();
}

/* The name without the blanks around it. */
static void Trim(char* text) {
  size_t start = strspn(text, " \t");
  size_t end = strlen(text);
  while (end > start && (text[end - 1] == ' ' || text[end - 1] == '\t')) --end;
  memmove(text, text + start, end - start);
  text[end - start] = 0;
}

void WriteProcessor(void) {
  char name[256] = "";
  char vendor[256] = "";
  DWORD clock = 0;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    WCHAR text[256];
    DWORD bytes = sizeof(text);
    if (RegQueryValueExW(key, L"ProcessorNameString", NULL, NULL, (BYTE*)text, &bytes) == ERROR_SUCCESS)
      Narrow(text, bytes / sizeof(WCHAR), name, sizeof(name));
    BYTE data[8];
    bytes = sizeof(data);
    if (RegQueryValueExW(key, L"~MHZ", NULL, NULL, data, &bytes) == ERROR_SUCCESS && bytes >= 4)
      clock = data[0] | data[1] << 8 | data[2] << 16 | (DWORD)data[3] << 24;
    bytes = sizeof(text);
    if (RegQueryValueExW(key, L"VendorIdentifier", NULL, NULL, (BYTE*)text, &bytes) == ERROR_SUCCESS)
      Narrow(text, bytes / sizeof(WCHAR), vendor, sizeof(vendor));
    RegCloseKey(key);
  }
  Trim(name);
  SYSTEM_INFO system;
  GetSystemInfo(&system);
  char description[300];
  snprintf(description, sizeof(description), "%s  ( x %lu)", name,
           (unsigned long)system.dwNumberOfProcessors);

  JsonOpenObject("processor");
  JsonText("description", description);
  if (system.dwNumberOfProcessors > 0)
    JsonInteger("count", system.dwNumberOfProcessors);
  else
    JsonNull("count");
  if (clock != 0)
    JsonInteger("clock_mhz", clock);
  else
    JsonNull("clock_mhz");
  JsonTextOrNull("vendor", vendor);
  /* A 64-bit process never sees the x86 architecture, the one the check looks further into. */
  JsonInteger("check", -1);
  JsonText("reference", "Intel Pentium II Family, GenuineIntel");
  JsonNull("found");
  WriteCores();
  JsonClose();
}

typedef LONG(NTAPI* RtlGetVersionEntry)(PRTL_OSVERSIONINFOW);

void WriteSystem(void) {
  WCHAR wide[256];
  DWORD chars = 256;
  char host[256] = "";
  if (GetComputerNameExW(ComputerNameDnsHostname, wide, &chars)) Narrow(wide, chars, host, sizeof(host));

  char level[256] = "";
  char numbers[64] = "";
  RTL_OSVERSIONINFOW version;
  memset(&version, 0, sizeof(version));
  version.dwOSVersionInfoSize = sizeof(version);
  RtlGetVersionEntry rtlGetVersion =
      (RtlGetVersionEntry)(void*)GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "RtlGetVersion");
  if (rtlGetVersion != NULL && rtlGetVersion(&version) == 0) {
    char servicePack[129];
    Narrow(version.szCSDVersion, 128, servicePack, sizeof(servicePack));
    snprintf(level, sizeof(level), "Windows NT %lu.%lu Build %lu%s%s", version.dwMajorVersion,
             version.dwMinorVersion, version.dwBuildNumber, servicePack[0] != 0 ? " " : "", servicePack);
    snprintf(numbers, sizeof(numbers), "%lu.%lu.%lu", version.dwMajorVersion, version.dwMinorVersion,
             version.dwBuildNumber);
  }

  const char* locale = setlocale(LC_ALL, "");
  JsonOpenObject("system");
  JsonTextOrNull("host_name", host);
  JsonTextOrNull("os_level", level);
  JsonTextOrNull("os_version", numbers);
  if (numbers[0] != 0)
    JsonInteger("os_build", version.dwBuildNumber);
  else
    JsonNull("os_build");
  JsonTextOrNull("locale", locale != NULL ? locale : "");
  JsonClose();
}

/* Entries whose name starts with "=" are not variables. */
void WriteEnvironment(void) {
  long long count = 0;
  WCHAR* block = GetEnvironmentStringsW();
  if (block != NULL) {
    for (const WCHAR* entry = block; *entry != 0; entry += wcslen(entry) + 1)
      if (entry[0] != L'=' && wcschr(entry + 1, L'=') != NULL) ++count;
    FreeEnvironmentStringsW(block);
  }
  JsonOpenObject("environment");
  JsonInteger("count", count);
  JsonClose();
}
