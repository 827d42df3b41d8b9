// The video adapter probe of the snapshot: the first video device of the registry's device
// map, the adapter's hardware description, and the display driver's image path and version.
#include <cstring>
#include <optional>
#include <string>

#include "core/snapshot_stages.h"
#include "platform/scoped_local_block.h"

namespace {

constexpr const WCHAR* kDeviceMap = QOR_W("HARDWARE\\DEVICEMAP\\VIDEO");
constexpr const WCHAR* kFirstDevice = QOR_W("\\Device\\Video0");
constexpr const WCHAR* kFallbackService = QOR_W("System\\ControlSet001\\Services\\nv");
// "\Registry\Machine\", the kernel's name for HKEY_LOCAL_MACHINE, which the device path starts with.
constexpr DWORD kKernelPrefixBytes = 36;
// The last 7 characters of the device path (such as "Device0") and its terminator.
constexpr DWORD kDeviceSuffixBytes = 16;
constexpr DWORD kServicePathBytes = 520;
constexpr DWORD kTextReadBytes = 512;
constexpr std::size_t kNarrowedPathChars = 130;

// A value read into `buffer` offering 512 bytes; the byte count read, or none when the value is
// missing or longer.
std::optional<DWORD> ReadValue(HKEY key, const WCHAR* name, WCHAR* buffer) {
  DWORD bytes = kTextReadBytes;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &bytes) != ERROR_SUCCESS)
    return std::nullopt;
  return bytes;
}

// The low byte of each whole UTF-16 unit read, leaving out those that are zero. Each byte as
// 8-bit text is the unit of the same value, so the string is made from the units at once.
QORUnicodeString LowBytes(const WCHAR* units, DWORD bytes) {
  unsigned short text[kTextReadBytes / 2 + 1];
  std::size_t length = 0;
  for (DWORD at = 0; at < bytes / 2 && at < kTextReadBytes / 2; ++at)
    if ((units[at] & 0xFF) != 0) text[length++] = units[at] & 0xFF;
  text[length] = 0;
  QORUnicodeString string;
  string.BuildFromWChar(text);
  return string;
}

// The low bytes of the image path up to the first that is zero, at most 130 of them.
std::string NarrowedPath(const WCHAR* units, DWORD bytes) {
  std::string path;
  for (DWORD at = 0; at < bytes / 2 && path.size() < kNarrowedPathChars && (units[at] & 0xFF) != 0; ++at)
    path.push_back(static_cast<char>(units[at] & 0xFF));
  return path;
}

// The one failure the probe reports: a message box with the system's text for the error as
// its caption. The text is asked for without inserts: some system texts carry %1, and there
// are no arguments to fill them.
void ReportAdapterKeyError(LSTATUS error) {
  WCHAR message[512] = {};
  if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error), 0, message, 512, nullptr) == 0)
    wsprintfW(message, QOR_W("Err : %d"), static_cast<int>(error));
  MessageBoxW(nullptr, QOR_W("RegOpenKey2"), message, MB_ICONERROR);
}

}  // namespace

void QORSnapshotStages::ProbeVideoAdapter(QORDumpConfig& config) {
  // Declared in the order opened, so they close in reverse: service key, adapter key, device
  // map; the working blocks, declared after them, go first.
  qor::ScopedRegKey deviceMap;
  qor::ScopedRegKey adapterKey;
  qor::ScopedRegKey serviceKey;
  if (deviceMap.Open(HKEY_LOCAL_MACHINE, kDeviceMap) != ERROR_SUCCESS) return;
  DWORD size = 0;
  if (RegQueryValueExW(deviceMap.Get(), kFirstDevice, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS)
    return;

  qor::ScopedLocalBlock value(size);
  qor::ScopedLocalBlock adapterPath(2 * static_cast<SIZE_T>(size));
  qor::ScopedLocalBlock servicePath(kServicePathBytes);
  DWORD read = size;
  if (RegQueryValueExW(deviceMap.Get(), kFirstDevice, nullptr, nullptr, value.As<BYTE>(), &read) !=
      ERROR_SUCCESS)
    return;
  // A value too short to hold the kernel prefix names no adapter key: the probe ends.
  if (read < kKernelPrefixBytes) return;
  // The adapter path buffer is twice the value and zero-filled, so the copy is terminated.
  std::memcpy(adapterPath.As<BYTE>(), value.As<BYTE>() + kKernelPrefixBytes, read - kKernelPrefixBytes);
  if (LSTATUS error = adapterKey.Open(HKEY_LOCAL_MACHINE, adapterPath.As<WCHAR>()); error != ERROR_SUCCESS) {
    ReportAdapterKeyError(error);
    return;
  }

  WCHAR text[512];
  const struct {
    const WCHAR* name;
    QORUnicodeString QORDumpConfig::*field;
  } hardwareTexts[] = {
      {QOR_W("HardwareInformation.AdapterString"), &QORDumpConfig::_HardwareAdapterString},
      {QOR_W("HardwareInformation.BiosString"), &QORDumpConfig::_HardwareBiosString},
      {QOR_W("HardwareInformation.ChipType"), &QORDumpConfig::_HardwareChipType},
      {QOR_W("HardwareInformation.DacType"), &QORDumpConfig::_HardwareDacType},
  };
  for (const auto& row : hardwareTexts) {
    std::optional<DWORD> bytes = ReadValue(adapterKey.Get(), row.name, text);
    config.*row.field = bytes ? LowBytes(text, *bytes) : QORUnicodeString();
  }
  // A memory size shorter than four bytes reads as 0.
  std::optional<DWORD> bytes = ReadValue(adapterKey.Get(), QOR_W("HardwareInformation.MemorySize"), text);
  const auto* memory = reinterpret_cast<const BYTE*>(text);
  config._HardwareMemorySize =
      bytes && *bytes >= 4
          ? static_cast<int>(
                (memory[0] | memory[1] << 8 | memory[2] << 16 | static_cast<DWORD>(memory[3]) << 24) >> 20)
          : 0;

  // The service key path is the device path without its prefix and last seven characters. One
  // too short to have any, or too long for the 260-unit buffer with its terminator, counts as
  // a key that does not open.
  if (read >= kKernelPrefixBytes + kDeviceSuffixBytes &&
      read - kKernelPrefixBytes - kDeviceSuffixBytes <= kServicePathBytes - sizeof(WCHAR)) {
    std::memcpy(servicePath.As<BYTE>(), value.As<BYTE>() + kKernelPrefixBytes,
                read - kKernelPrefixBytes - kDeviceSuffixBytes);
    serviceKey.Open(HKEY_LOCAL_MACHINE, servicePath.As<WCHAR>());
  }
  if (!serviceKey.IsOpen()) {
    std::memset(servicePath.As<BYTE>(), 0, kServicePathBytes);
    std::memcpy(servicePath.As<WCHAR>(), kFallbackService, 32 * sizeof(WCHAR));
    if (serviceKey.Open(HKEY_LOCAL_MACHINE, servicePath.As<WCHAR>()) != ERROR_SUCCESS) return;
  }

  WCHAR imagePath[512];
  std::optional<DWORD> imageBytes = ReadValue(serviceKey.Get(), QOR_W("ImagePath"), imagePath);
  config._DriverImagePath = imageBytes ? LowBytes(imagePath, *imageBytes) : QORUnicodeString();
  if (!imageBytes) return;

  // The driver file is what follows the first backslash (A\B\C gives B\C), or the whole
  // narrowed path when it has none.
  std::string driverFile = NarrowedPath(imagePath, *imageBytes);
  std::size_t backslash = driverFile.find('\\');
  if (backslash != std::string::npos) driverFile.erase(0, backslash + 1);
  config.GetVersion(driverFile.data());
  config._DriverDLL = config._VersionFileName;
  config._DriverProductVersion = config._ProductVersion;
  config._DriverFileVersion = config._FileVersion;
  config._DriverFile = config._File;
  config._DriverDate = config._Date;
}
