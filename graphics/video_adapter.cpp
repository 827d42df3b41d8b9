// The video adapter probe of the snapshot: the first video device of the registry's device
// map, the adapter's hardware description, and the display driver's image path and version.
#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "core/snapshot_stages.h"
#include "platform/little_endian.h"
#include "platform/registry_value.h"
#include "platform/scoped_local_block.h"
#include "platform/text.h"

namespace {

constexpr WCHAR kDeviceMap[] = QOR_W("HARDWARE\\DEVICEMAP\\VIDEO");
constexpr WCHAR kFirstDevice[] = QOR_W("\\Device\\Video0");
constexpr WCHAR kFallbackService[] = QOR_W("System\\ControlSet001\\Services\\nv");

// The device path is a kernel path: this prefix, the kernel's name for HKEY_LOCAL_MACHINE, then
// the adapter key. The prefix is counted without a terminator, as the path goes on after it.
constexpr WCHAR kKernelPrefix[] = QOR_W("\\Registry\\Machine\\");
constexpr DWORD kKernelPrefixBytes = sizeof(kKernelPrefix) - sizeof(WCHAR);
// The service key is the adapter key without its last characters (such as "Device0") and the
// value's terminator.
constexpr DWORD kDeviceSuffixChars = 7;
constexpr DWORD kDeviceSuffixBytes = (kDeviceSuffixChars + 1) * sizeof(WCHAR);
// The service path's working block holds MAX_PATH units, its terminator included.
constexpr DWORD kServicePathBytes = MAX_PATH * sizeof(WCHAR);

// Hardware texts and the image path are read into this many bytes; a longer value reads as none.
constexpr DWORD kValueReadBytes = 512;
// The driver file is looked for in at most this many characters of the image path.
constexpr std::size_t kNarrowedPathChars = 130;
// The memory size is in bytes; the snapshot keeps whole mebibytes.
constexpr int kBytesToMebibytesShift = 20;
constexpr DWORD kMessageChars = 512;

// A value of up to kValueReadBytes as UTF-16 units: the buffer and the byte count read.
struct ValueUnits {
  WCHAR units[kValueReadBytes / sizeof(WCHAR)];
  std::optional<DWORD> bytes;

  std::size_t Count() const { return *bytes / sizeof(WCHAR); }
};

void ReadUnits(HKEY key, const WCHAR* name, ValueUnits& value) {
  value.bytes = qor::ReadRegistryValue(key, name, value.units);
}

// The low byte of each whole unit read, those that are zero left out; empty when nothing was read.
QORUnicodeString LowBytesOf(const ValueUnits& value) {
  if (!value.bytes) return QORUnicodeString();
  return QORUnicodeString(qor::LowBytesSkippingZeros(value.units, value.Count()).c_str());
}

// The working blocks of the probe, taken in this order once the device path's size is known and
// given back in reverse before any key: the device path as read; the adapter key path, twice the
// value's size and zero-filled so that any copy of the value into it is terminated; the service
// key path.
struct WorkingBlocks {
  explicit WorkingBlocks(DWORD valueBytes)
      : value(qor::AllocateLocalBlock(valueBytes)),
        adapterPath(qor::AllocateLocalBlock(2 * static_cast<SIZE_T>(valueBytes))),
        servicePath(qor::AllocateLocalBlock(kServicePathBytes)) {}

  qor::ScopedLocalBlock value;
  qor::ScopedLocalBlock adapterPath;
  qor::ScopedLocalBlock servicePath;
};

// The one failure the probe reports: a message box with the system's text for the error as
// its caption. The text is asked for without inserts: some system texts carry %1, and there
// are no arguments to fill them.
void ReportAdapterKeyError(LSTATUS error) {
  WCHAR message[kMessageChars] = {};
  if (FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                     static_cast<DWORD>(error), 0, message, kMessageChars, nullptr) == 0)
    wsprintfW(message, QOR_W("Err : %d"), static_cast<int>(error));
  MessageBoxW(nullptr, QOR_W("RegOpenKey2"), message, MB_ICONERROR);
}

// The adapter key is the device path after the kernel prefix. A path too short to have one names
// no adapter key: false, with nothing reported.
bool OpenAdapterKey(qor::ScopedRegKey& adapterKey, const WorkingBlocks& blocks, DWORD pathBytes) {
  if (pathBytes < kKernelPrefixBytes) return false;
  const BYTE* afterPrefix = qor::BlockAs<BYTE>(blocks.value) + kKernelPrefixBytes;
  std::memcpy(qor::BlockAs<BYTE>(blocks.adapterPath), afterPrefix, pathBytes - kKernelPrefixBytes);
  LSTATUS error = qor::OpenRegKey(adapterKey, HKEY_LOCAL_MACHINE, qor::BlockAs<WCHAR>(blocks.adapterPath));
  if (error != ERROR_SUCCESS) ReportAdapterKeyError(error);
  return error == ERROR_SUCCESS;
}

// What the adapter key says of the hardware.
struct HardwareInformation {
  QORUnicodeString adapterString;
  QORUnicodeString biosString;
  QORUnicodeString chipType;
  QORUnicodeString dacType;
  int memoryMebibytes = 0;
};

// The four texts, then the memory size; one shorter than four bytes reads as 0.
HardwareInformation ReadHardwareInformation(HKEY adapterKey) {
  HardwareInformation hardware;
  ValueUnits value;
  auto text = [&](const WCHAR* name) {
    ReadUnits(adapterKey, name, value);
    return LowBytesOf(value);
  };
  hardware.adapterString = text(QOR_W("HardwareInformation.AdapterString"));
  hardware.biosString = text(QOR_W("HardwareInformation.BiosString"));
  hardware.chipType = text(QOR_W("HardwareInformation.ChipType"));
  hardware.dacType = text(QOR_W("HardwareInformation.DacType"));
  ReadUnits(adapterKey, QOR_W("HardwareInformation.MemorySize"), value);
  if (value.bytes && *value.bytes >= sizeof(DWORD))
    hardware.memoryMebibytes = static_cast<int>(
        qor::LittleEndianDword(reinterpret_cast<const BYTE*>(value.units)) >> kBytesToMebibytesShift);
  return hardware;
}

// The service key derived from the device path, without its prefix and suffix; one too short to
// have any, or too long for its block with the terminator, counts as a key that does not open.
// When it does not open, the fallback service key.
bool OpenServiceKey(qor::ScopedRegKey& serviceKey, const WorkingBlocks& blocks, DWORD pathBytes) {
  if (pathBytes >= kKernelPrefixBytes + kDeviceSuffixBytes &&
      pathBytes - kKernelPrefixBytes - kDeviceSuffixBytes <= kServicePathBytes - sizeof(WCHAR)) {
    std::memcpy(qor::BlockAs<BYTE>(blocks.servicePath), qor::BlockAs<BYTE>(blocks.value) + kKernelPrefixBytes,
                pathBytes - kKernelPrefixBytes - kDeviceSuffixBytes);
    if (qor::OpenRegKey(serviceKey, HKEY_LOCAL_MACHINE, qor::BlockAs<WCHAR>(blocks.servicePath)) ==
        ERROR_SUCCESS)
      return true;
  }
  return qor::OpenRegKey(serviceKey, HKEY_LOCAL_MACHINE, kFallbackService) == ERROR_SUCCESS;
}

// The image path, and the driver file it names: what follows its first backslash (A\B\C gives
// B\C), or the whole narrowed path when it has none.
struct DriverImage {
  QORUnicodeString path;
  std::string file;
};

// None when the image path cannot be read.
std::optional<DriverImage> ReadDriverImage(HKEY serviceKey) {
  ValueUnits imagePath;
  ReadUnits(serviceKey, QOR_W("ImagePath"), imagePath);
  if (!imagePath.bytes) return std::nullopt;
  DriverImage image{LowBytesOf(imagePath),
                    qor::LowBytesToFirstZero(imagePath.units, imagePath.Count(), kNarrowedPathChars)};
  std::size_t backslash = image.file.find('\\');
  if (backslash != std::string::npos) image.file.erase(0, backslash + 1);
  return image;
}

}  // namespace

void QORSnapshotStages::ProbeVideoAdapter(QORDumpConfig& config) {
  // Declared in the order opened, so they close in reverse: service key, adapter key, device
  // map; the working blocks, declared after them, go first.
  qor::ScopedRegKey deviceMap;
  qor::ScopedRegKey adapterKey;
  qor::ScopedRegKey serviceKey;
  if (qor::OpenRegKey(deviceMap, HKEY_LOCAL_MACHINE, kDeviceMap) != ERROR_SUCCESS) return;
  std::optional<DWORD> size = qor::RegistryValueSize(deviceMap.Get(), kFirstDevice);
  if (!size) return;

  WorkingBlocks blocks(*size);
  std::optional<DWORD> pathBytes =
      qor::ReadRegistryValue(deviceMap.Get(), kFirstDevice, qor::BlockAs<BYTE>(blocks.value), *size);
  if (!pathBytes || !OpenAdapterKey(adapterKey, blocks, *pathBytes)) return;

  HardwareInformation hardware = ReadHardwareInformation(adapterKey.Get());
  config._HardwareAdapterString = std::move(hardware.adapterString);
  config._HardwareBiosString = std::move(hardware.biosString);
  config._HardwareChipType = std::move(hardware.chipType);
  config._HardwareDacType = std::move(hardware.dacType);
  config._HardwareMemorySize = hardware.memoryMebibytes;
  if (!OpenServiceKey(serviceKey, blocks, *pathBytes)) return;

  std::optional<DriverImage> driver = ReadDriverImage(serviceKey.Get());
  if (!driver) return;
  config._DriverImagePath = std::move(driver->path);
  config.GetVersion(driver->file.data());
  config._DriverDLL = config._VersionFileName;
  config._DriverProductVersion = config._ProductVersion;
  config._DriverFileVersion = config._FileVersion;
  config._DriverFile = config._File;
  config._DriverDate = config._Date;
}
