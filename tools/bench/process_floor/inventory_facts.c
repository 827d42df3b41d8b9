/* Drives, firmware and TPM: the calls of the inventory's families, each answer written as the
   report writes it (null for what could not be read). */
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

#define ROOTS_CAPACITY (26 * 4 + 1)

typedef struct {
  char letter[2];
  int volume, space;
  char label[MAX_PATH + 1], fileSystem[MAX_PATH + 1];
  ULARGE_INTEGER freeToCaller, total, free;
} FixedDrive;

static void WriteSpace(const char* total, const char* free, const char* forCaller, const FixedDrive* drive) {
  if (drive != NULL && drive->space) {
    JsonUnsigned(total, drive->total.QuadPart);
    JsonUnsigned(free, drive->free.QuadPart);
    JsonUnsigned(forCaller, drive->freeToCaller.QuadPart);
  } else {
    JsonNull(total);
    JsonNull(free);
    JsonNull(forCaller);
  }
}

void WriteDrives(void) {
  WCHAR roots[ROOTS_CAPACITY];
  DWORD length = GetLogicalDriveStringsW(ROOTS_CAPACITY, roots);
  if (length >= ROOTS_CAPACITY) length = 0;
  FixedDrive drives[26];
  int count = 0;
  for (DWORD at = 0; at < length && count < 26;) {
    const WCHAR* root = roots + at;
    size_t units = wcslen(root);
    at += (DWORD)units + 1;
    if (units != 3 || root[1] != L':' || root[2] != L'\\' || GetDriveTypeW(root) != DRIVE_FIXED) continue;
    FixedDrive* drive = &drives[count++];
    WCHAR label[MAX_PATH + 1], fileSystem[MAX_PATH + 1];
    drive->letter[0] = (char)(root[0] & ~0x20);
    drive->letter[1] = 0;
    drive->volume =
        GetVolumeInformationW(root, label, MAX_PATH + 1, NULL, NULL, NULL, fileSystem, MAX_PATH + 1);
    if (drive->volume) {
      Narrow(label, MAX_PATH + 1, drive->label, sizeof(drive->label));
      Narrow(fileSystem, MAX_PATH + 1, drive->fileSystem, sizeof(drive->fileSystem));
    }
    drive->space = GetDiskFreeSpaceExW(root, &drive->freeToCaller, &drive->total, &drive->free);
  }
  WCHAR windows[MAX_PATH + 1];
  UINT windowsLength = GetSystemWindowsDirectoryW(windows, MAX_PATH + 1);
  char system[3] = {0, ':', 0};
  if (windowsLength >= 2 && windowsLength <= MAX_PATH && windows[1] == L':')
    system[0] = (char)(windows[0] & ~0x20);
  const FixedDrive* systemDrive = NULL;
  for (int at = 0; at < count; ++at)
    if (drives[at].letter[0] == system[0]) systemDrive = &drives[at];

  JsonOpenObject("drives");
  if (length != 0 && system[0] != 0)
    JsonText("system_drive", system);
  else
    JsonNull("system_drive");
  WriteSpace("system_total_bytes", "system_free_bytes", "system_free_to_caller_bytes", systemDrive);
  if (length != 0) {
    JsonOpenArray("fixed");
    for (int at = 0; at < count; ++at) {
      JsonOpenObject(NULL);
      JsonText("letter", drives[at].letter);
      if (drives[at].volume) {
        JsonText("label", drives[at].label);
        JsonText("file_system", drives[at].fileSystem);
      } else {
        JsonNull("label");
        JsonNull("file_system");
      }
      WriteSpace("total_bytes", "free_bytes", "free_to_caller_bytes", &drives[at]);
      JsonClose();
    }
    JsonClose();
  }
  JsonClose();
}

/* String `number` of the structure at `at` (its formatted part `length` bytes long) of the table's
   `end` bytes, into `out` (empty: none). */
static void SmbiosString(const BYTE* table, DWORD end, DWORD at, DWORD length, DWORD offset, char* out,
                         size_t size) {
  out[0] = 0;
  if (offset >= length) return;
  BYTE number = table[at + offset];
  DWORD p = at + length;
  for (; number > 1 && p < end; --number) p += (DWORD)strnlen((const char*)table + p, end - p) + 1;
  if (number != 1 || p >= end || table[p] == 0) return;
  size_t n = strnlen((const char*)table + p, end - p);
  if (n >= size) n = size - 1;
  memcpy(out, table + p, n);
  out[n] = 0;
}

static const DWORD kRawSmbios = 0x52534D42; /* 'RSMB' */

typedef BOOL(WINAPI* GetFirmwareTypeEntry)(PFIRMWARE_TYPE);

void WriteFirmware(void) {
  static BYTE raw[65536];
  char system[5][256] = {{0}}, bios[3][256] = {{0}}, version[16] = "";
  UINT size = GetSystemFirmwareTable(kRawSmbios, 0, NULL, 0);
  UINT got = size > 0 && size <= sizeof(raw) ? GetSystemFirmwareTable(kRawSmbios, 0, raw, size) : 0;
  if (got >= 8 && got <= size) {
    snprintf(version, sizeof(version), "%u.%u", raw[1], raw[2]);
    DWORD claimed = raw[4] | raw[5] << 8 | raw[6] << 16 | (DWORD)raw[7] << 24;
    const BYTE* table = raw + 8;
    DWORD end = claimed < got - 8 ? claimed : got - 8;
    int foundBios = 0, foundSystem = 0;
    for (DWORD at = 0; at + 4 <= end && !(foundBios && foundSystem);) {
      DWORD length = table[at + 1], stop = at + length;
      if (length < 4 || length > end - at) break;
      while (stop + 1 < end && !(table[stop] == 0 && table[stop + 1] == 0)) ++stop;
      if (stop + 1 >= end || table[at] == 127) break;
      if (table[at] == 0 && !foundBios && length >= 0x12) {
        const DWORD offsets[3] = {4, 5, 8};
        for (int i = 0; i < 3; ++i) SmbiosString(table, stop + 1, at, length, offsets[i], bios[i], 256);
        foundBios = 1;
      } else if (table[at] == 1 && !foundSystem && length >= 8) {
        const DWORD offsets[5] = {4, 5, 6, 7, 0x19};
        for (int i = 0; i < 5; ++i) SmbiosString(table, stop + 1, at, length, offsets[i], system[i], 256);
        foundSystem = 1;
      }
      at = stop + 2;
    }
  }
  const char* type = NULL;
  GetFirmwareTypeEntry getType =
      (GetFirmwareTypeEntry)(void*)GetProcAddress(GetModuleHandleW(L"kernel32"), "GetFirmwareType");
  FIRMWARE_TYPE firmwareType;
  if (getType != NULL && getType(&firmwareType))
    type = firmwareType == FirmwareTypeUefi ? "UEFI" : firmwareType == FirmwareTypeBios ? "BIOS" : NULL;
  int secureBoot = -1;
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State", 0, KEY_READ,
                    &key) == ERROR_SUCCESS) {
    BYTE data[8];
    DWORD valueType = REG_NONE, bytes = sizeof(data);
    if (RegQueryValueExW(key, L"UEFISecureBootEnabled", NULL, &valueType, data, &bytes) == ERROR_SUCCESS &&
        valueType == REG_DWORD && bytes == 4 && (data[0] == 0 || data[0] == 1) && !data[1] && !data[2] &&
        !data[3])
      secureBoot = data[0];
    RegCloseKey(key);
  }

  static const char* const kSystemKeys[5] = {"manufacturer", "product", "version", "serial_number", "sku"};
  static const char* const kBiosKeys[3] = {"bios_vendor", "bios_version", "bios_release_date"};
  JsonOpenObject("firmware");
  for (int i = 0; i < 5; ++i) JsonTextOrNull(kSystemKeys[i], system[i]);
  for (int i = 0; i < 3; ++i) JsonTextOrNull(kBiosKeys[i], bios[i]);
  JsonTextOrNull("smbios_version", version);
  JsonTextOrNull("type", type != NULL ? type : "");
  if (secureBoot >= 0)
    JsonBoolean("secure_boot", secureBoot);
  else
    JsonNull("secure_boot");
  JsonClose();
}

typedef UINT32(WINAPI* GetDeviceInfoEntry)(UINT32, PVOID);

void WriteTpm(void) {
  int present = -1;
  const char* version = "";
  HMODULE services = LoadLibraryW(L"tbs.dll");
  if (services != NULL) {
    GetDeviceInfoEntry getInfo = (GetDeviceInfoEntry)(void*)GetProcAddress(services, "Tbsi_GetDeviceInfo");
    UINT32 info[4] = {0, 0, 0, 0};
    UINT32 result = getInfo != NULL ? getInfo(sizeof(info), info) : 1;
    if (result == 0x8028400F) {
      present = 0;
    } else if (result == 0) {
      present = 1;
      version = info[1] == 1 ? "1.2" : info[1] == 2 ? "2.0" : "";
    }
    FreeLibrary(services);
  }
  JsonOpenObject("tpm");
  if (present >= 0)
    JsonBoolean("present", present);
  else
    JsonNull("present");
  JsonTextOrNull("version", version);
  JsonClose();
}
