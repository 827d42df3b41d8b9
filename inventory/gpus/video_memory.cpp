// The 64-bit video memory size in the adapter key of the video device map, which the system
// writes beside the 32-bit HardwareInformation.MemorySize that cannot hold 4 GiB or more.
#include <optional>

#include "inventory/gpus/gpus.h"
#include "platform/little_endian.h"
#include "platform/registry_value.h"
#include "platform/scoped_reg_key.h"
#include "platform/text.h"

namespace inventory {

namespace {
const WCHAR kDeviceMap[] = QOR_W("HARDWARE\\DEVICEMAP\\VIDEO");
const WCHAR kFirstDevice[] = QOR_W("\\Device\\Video0");
// The kernel's name for HKEY_LOCAL_MACHINE, which the device path starts with.
const char16_t kKernelPrefix[] = u"\\registry\\machine\\";
}  // namespace

Read<std::uint64_t> ReadVideoMemoryBytes() {
  qor::ScopedRegKey deviceMap;
  LSTATUS status = qor::OpenRegKey(deviceMap, HKEY_LOCAL_MACHINE, kDeviceMap);
  if (status == ERROR_FILE_NOT_FOUND) return Failure();
  if (status != ERROR_SUCCESS) return Failure::Of("RegOpenKeyExW", static_cast<std::uint32_t>(status));
  std::optional<qor::RegistryData> path = qor::ReadWholeRegistryValue(deviceMap.Get(), kFirstDevice);
  if (!path) return Failure();
  std::u16string device = qor::TextFromBytes(path->bytes.data(), path->bytes.size());
  const std::u16string prefix(kKernelPrefix);
  std::u16string start = device.substr(0, prefix.size());
  for (char16_t& unit : start)
    if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
  if (start != prefix) return Failure::Because("the video device path is not a key of the machine");
  const qor::WideText adapterPath(device.begin() + static_cast<std::ptrdiff_t>(prefix.size()), device.end());

  qor::ScopedRegKey adapter;
  status = qor::OpenRegKey(adapter, HKEY_LOCAL_MACHINE, adapterPath.c_str());
  if (status != ERROR_SUCCESS) return Failure::Of("RegOpenKeyExW", static_cast<std::uint32_t>(status));
  std::optional<qor::RegistryData> size =
      qor::ReadWholeRegistryValue(adapter.Get(), QOR_W("HardwareInformation.qwMemorySize"));
  if (!size) return Failure();
  if ((size->type != REG_QWORD && size->type != REG_BINARY) || size->bytes.size() != sizeof(std::uint64_t))
    return Failure::Because("HardwareInformation.qwMemorySize is not 8 bytes of a number");
  return qor::LittleEndian<std::uint64_t>(size->bytes.data());
}

}  // namespace inventory
