/* The display mode of the screen, and the video adapter and display driver of the registry's
   first video device. */
#include <stdio.h>
#include <string.h>

#include "floor.h"
#include "json_writer.h"

/* "\Registry\Machine\", the kernel's name for HKEY_LOCAL_MACHINE, and the device path's last
   seven characters, which the service key path leaves out. */
#define KERNEL_PREFIX_UNITS 18
#define DEVICE_SUFFIX_UNITS 7

typedef struct {
  char adapter[256], bios[256], chip[256], dac[256];
  int memoryMib;
  char imagePath[256];
  char driverFile[131];
} VideoFacts;

/* The low byte of each unit read, leaving out those that are zero. */
static void LowBytes(const WCHAR* units, DWORD bytes, char* out) {
  size_t length = 0;
  for (DWORD at = 0; at < bytes / 2 && length < 255; ++at)
    if ((units[at] & 0xFF) != 0) out[length++] = (char)(units[at] & 0xFF);
  out[length] = 0;
}

static void ReadLowBytes(HKEY key, const WCHAR* name, char* out) {
  WCHAR text[256];
  DWORD bytes = sizeof(text);
  if (RegQueryValueExW(key, name, NULL, NULL, (BYTE*)text, &bytes) == ERROR_SUCCESS)
    LowBytes(text, bytes, out);
}

static void ReadAdapter(HKEY adapter, VideoFacts* facts) {
  ReadLowBytes(adapter, L"HardwareInformation.AdapterString", facts->adapter);
  ReadLowBytes(adapter, L"HardwareInformation.BiosString", facts->bios);
  ReadLowBytes(adapter, L"HardwareInformation.ChipType", facts->chip);
  ReadLowBytes(adapter, L"HardwareInformation.DacType", facts->dac);
  BYTE memory[512];
  DWORD bytes = sizeof(memory);
  if (RegQueryValueExW(adapter, L"HardwareInformation.MemorySize", NULL, NULL, memory, &bytes) ==
          ERROR_SUCCESS &&
      bytes >= 4)
    facts->memoryMib = (int)((memory[0] | memory[1] << 8 | memory[2] << 16 | (DWORD)memory[3] << 24) >> 20);
}

/* The driver's image path, and the file it names: the low bytes after its first backslash. */
static void ReadDriver(HKEY service, VideoFacts* facts) {
  WCHAR path[256];
  DWORD bytes = sizeof(path);
  if (RegQueryValueExW(service, L"ImagePath", NULL, NULL, (BYTE*)path, &bytes) != ERROR_SUCCESS) return;
  LowBytes(path, bytes, facts->imagePath);
  char narrowed[131];
  size_t length = 0;
  for (DWORD at = 0; at < bytes / 2 && length < 130 && (path[at] & 0xFF) != 0; ++at)
    narrowed[length++] = (char)(path[at] & 0xFF);
  narrowed[length] = 0;
  const char* backslash = strchr(narrowed, '\\');
  strcpy(facts->driverFile, backslash != NULL ? backslash + 1 : narrowed);
}

static void ReadVideo(VideoFacts* facts) {
  HKEY deviceMap;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\VIDEO", 0, KEY_READ, &deviceMap) !=
      ERROR_SUCCESS)
    return;
  WCHAR device[300] = {0};
  DWORD bytes = sizeof(device) - sizeof(WCHAR);
  LSTATUS read = RegQueryValueExW(deviceMap, L"\\Device\\Video0", NULL, NULL, (BYTE*)device, &bytes);
  RegCloseKey(deviceMap);
  DWORD units = bytes / sizeof(WCHAR);
  HKEY adapter;
  if (read != ERROR_SUCCESS || units < KERNEL_PREFIX_UNITS ||
      RegOpenKeyExW(HKEY_LOCAL_MACHINE, device + KERNEL_PREFIX_UNITS, 0, KEY_READ, &adapter) != ERROR_SUCCESS)
    return;
  ReadAdapter(adapter, facts);
  RegCloseKey(adapter);

  HKEY service = NULL;
  if (units >= KERNEL_PREFIX_UNITS + DEVICE_SUFFIX_UNITS + 1) {
    device[units - DEVICE_SUFFIX_UNITS - 1] = 0;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, device + KERNEL_PREFIX_UNITS, 0, KEY_READ, &service) !=
        ERROR_SUCCESS)
      service = NULL;
  }
  if (service == NULL && RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\ControlSet001\\Services\\nv", 0,
                                       KEY_READ, &service) != ERROR_SUCCESS)
    return;
  ReadDriver(service, facts);
  RegCloseKey(service);
}

static void WriteDriver(const VideoFacts* video) {
  FileFacts file;
  memset(&file, 0, sizeof(file));
  char fixed[32] = "";
  const int found = video->imagePath[0] != 0;
  if (found) {
    ReadFileFacts(video->driverFile, 1, &file);
    if (file.hasFixed)
      snprintf(fixed, sizeof(fixed), "%i.%i.%i.%i", HIWORD(file.versionMS), LOWORD(file.versionMS),
               HIWORD(file.versionLS), LOWORD(file.versionLS));
  }
  JsonOpenObject("display_driver");
  JsonTextOrNull("image_path", video->imagePath);
  JsonTextOrNull("file", found ? video->driverFile : "");
  JsonTextOrNull("product_version", file.productVersion);
  JsonTextOrNull("file_version", file.fileVersion);
  JsonTextOrNull("fixed_file_version", fixed);
  JsonTextOrNull("version", fixed);
  JsonMoment("date", file.dated, file.lastWrite);
  JsonClose();
}

/* A capability the display answered; 0 is what a failed query leaves. */
static void WriteCapability(const char* key, int value) {
  if (value != 0)
    JsonInteger(key, value);
  else
    JsonNull(key);
}

void WriteDisplay(void) {
  HDC screen = GetDC(NULL);
  JsonOpenObject("display");
  WriteCapability("horizontal_resolution", GetDeviceCaps(screen, HORZRES));
  WriteCapability("vertical_resolution", GetDeviceCaps(screen, VERTRES));
  JsonInteger("refresh_rate_hz", GetDeviceCaps(screen, VREFRESH));
  WriteCapability("planes", GetDeviceCaps(screen, PLANES));
  WriteCapability("bits_per_pixel", GetDeviceCaps(screen, BITSPIXEL));
  WriteCapability("colour_table_entries", GetDeviceCaps(screen, NUMCOLORS));
  WriteCapability("colour_resolution", GetDeviceCaps(screen, COLORRES));
  JsonClose();
  if (screen != NULL) ReleaseDC(NULL, screen);

  VideoFacts video;
  memset(&video, 0, sizeof(video));
  ReadVideo(&video);
  JsonOpenObject("video_adapter");
  JsonTextOrNull("adapter", video.adapter);
  JsonTextOrNull("bios", video.bios);
  JsonTextOrNull("chip_type", video.chip);
  JsonTextOrNull("dac_type", video.dac);
  WriteCapability("memory_mib", video.memoryMib);
  JsonClose();
  WriteDriver(&video);
}
