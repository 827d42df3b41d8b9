// The adapter's driver key under the display class. Windows writes MatchingDeviceId, the hardware
// id the installed driver was chosen for, into every display driver key a user may read: the
// adapter's PCI ids find its key, and two cards of one model share one driver anyway. Where no
// key carries the ids (Wine writes none, and a software adapter has none), the device instance of
// the adapter's GPU LUID names its key in its Driver value; Windows keeps those properties where
// users cannot read them, so that way answers only where the first cannot.
#include "inventory/gpus/driver_key.h"

#include <cstring>
#include <optional>

#include "platform/little_endian.h"
#include "platform/registry_value.h"
#include "platform/scoped_reg_key.h"
#include "platform/text.h"

namespace inventory {

namespace {

using qor::ScopedRegKey;
using qor::WideText;

const WCHAR kDisplayClass[] =
    QOR_W("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}");
const WCHAR kPciDevices[] = QOR_W("SYSTEM\\CurrentControlSet\\Enum\\PCI");
// DEVPKEY_GPU_LUID of a device instance, as stored in its key.
const WCHAR kGpuLuidProperty[] = QOR_W("\\Properties\\{60B193CB-5276-4D0F-96FC-F173ABAD3EC6}\\0002");
constexpr DWORD kNameChars = 256;  // a key name is at most 255 characters

const char kNoKey[] = "no driver key of the display class is this adapter's";

// Each subkey name of an open key, in order, until `visit` returns true (its name is returned) or
// the names run out (none). A listing that fails gives its failure.
template <typename Visit>
Read<std::optional<WideText>> FindSubkey(HKEY key, Visit visit) {
  for (DWORD index = 0;; ++index) {
    WCHAR name[kNameChars];
    LSTATUS status = RegEnumKeyW(key, index, name, kNameChars);
    if (status == ERROR_NO_MORE_ITEMS) return std::optional<WideText>();
    if (status == ERROR_MORE_DATA) continue;  // too long to be a name looked for
    if (status != ERROR_SUCCESS) return Failure::Of("RegEnumKeyW", static_cast<std::uint32_t>(status));
    name[kNameChars - 1] = 0;
    WideText found(name);
    if (visit(found)) return std::optional<WideText>(found);
  }
}

// A driver key's name: four decimal digits.
bool IsDriverKeyName(const WideText& name) {
  if (name.size() != 4) return false;
  for (WCHAR unit : name)
    if (unit < '0' || unit > '9') return false;
  return true;
}

// A text value, as far as its first NUL or its end.
Read<std::u16string> ReadText(HKEY key, const WCHAR* name) {
  std::optional<qor::RegistryData> data = qor::ReadWholeRegistryValue(key, name);
  if (!data) return Failure();
  if (data->type != REG_SZ && data->type != REG_EXPAND_SZ) return Failure::Because("the value is not a text");
  return qor::TextFromBytes(data->bytes.data(), data->bytes.size());
}

// The ids a hardware id such as PCI\VEN_10DE&DEV_2204&SUBSYS_147D10DE&REV_A1 names; each one
// it leaves out matches any.
struct HardwareId {
  std::optional<std::uint32_t> vendor, device, subsystem, revision;

  // How many of the ids it names, when all of them are the adapter's; none otherwise.
  std::optional<int> Specificity(const Gpu& gpu) const {
    if (!vendor || !device || *vendor != gpu.vendorId || *device != gpu.deviceId) return std::nullopt;
    if ((subsystem && *subsystem != gpu.subsystemId) || (revision && *revision != gpu.revision))
      return std::nullopt;
    return 2 + (subsystem ? 1 : 0) + (revision ? 1 : 0);
  }
};

// A hex number of at most eight digits filling the whole field; none otherwise.
std::optional<std::uint32_t> HexField(const std::u16string& field) {
  if (field.empty() || field.size() > 8) return std::nullopt;
  std::uint32_t value = 0;
  for (char16_t unit : field) {
    int digit = unit >= u'0' && unit <= u'9'   ? unit - u'0'
                : unit >= u'a' && unit <= u'f' ? unit - u'a' + 10
                : unit >= u'A' && unit <= u'F' ? unit - u'A' + 10
                                               : -1;
    if (digit < 0) return std::nullopt;
    value = value << 4 | static_cast<std::uint32_t>(digit);
  }
  return value;
}

HardwareId ParseHardwareId(const std::u16string& text) {
  HardwareId id;
  struct Field {
    const char16_t* prefix;
    std::optional<std::uint32_t> HardwareId::*slot;
  };
  static const Field kFields[] = {{u"ven_", &HardwareId::vendor},
                                  {u"dev_", &HardwareId::device},
                                  {u"subsys_", &HardwareId::subsystem},
                                  {u"rev_", &HardwareId::revision}};
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(u"&\\", start);
    if (end == std::u16string::npos) end = text.size();
    std::u16string field = text.substr(start, end - start);
    for (char16_t& unit : field)
      if (unit >= u'A' && unit <= u'Z') unit = static_cast<char16_t>(unit - u'A' + u'a');
    for (const Field& known : kFields) {
      std::u16string prefix(known.prefix);
      if (field.compare(0, prefix.size(), prefix) == 0)
        id.*known.slot = HexField(field.substr(prefix.size()));
    }
    start = end + 1;
  }
  return id;
}

// The driver key whose MatchingDeviceId names the adapter most closely; the first of equals.
Read<std::optional<WideText>> MatchByHardwareId(HKEY displayClass, const Gpu& gpu) {
  std::optional<WideText> best;
  int bestSpecificity = 0;
  Read<std::optional<WideText>> listed = FindSubkey(displayClass, [&](const WideText& name) {
    if (!IsDriverKeyName(name)) return false;
    ScopedRegKey driver;
    if (qor::OpenRegKey(driver, displayClass, name.c_str()) != ERROR_SUCCESS) return false;
    Read<std::u16string> matching = ReadText(driver.Get(), QOR_W("MatchingDeviceId"));
    if (!matching.HasValue()) return false;
    std::optional<int> specificity = ParseHardwareId(*matching).Specificity(gpu);
    if (specificity && *specificity > bestSpecificity) {
      best = name;
      bestSpecificity = *specificity;
    }
    return false;
  });
  if (!listed.HasValue()) return listed.failure;
  return best;
}

// Whether the device instance at `path` (under the PCI devices) has the adapter's GPU LUID.
bool HasLuid(HKEY pciDevices, const WideText& path, std::uint64_t luid) {
  ScopedRegKey property;
  if (qor::OpenRegKey(property, pciDevices, (path + kGpuLuidProperty).c_str()) != ERROR_SUCCESS) return false;
  BYTE bytes[8];
  std::optional<DWORD> read = qor::ReadRegistryValue(property.Get(), QOR_W(""), bytes);
  return read && *read == sizeof bytes && qor::LittleEndian<std::uint64_t>(bytes) == luid;
}

// The driver key the device instance of the adapter's GPU LUID names, as "{class}\NNNN".
Read<std::optional<WideText>> MatchByLuid(const Gpu& gpu) {
  ScopedRegKey pciDevices;
  if (qor::OpenRegKey(pciDevices, HKEY_LOCAL_MACHINE, kPciDevices) != ERROR_SUCCESS)
    return std::optional<WideText>();
  std::optional<WideText> driver;
  Read<std::optional<WideText>> listed = FindSubkey(pciDevices.Get(), [&](const WideText& device) {
    ScopedRegKey deviceKey;
    if (qor::OpenRegKey(deviceKey, pciDevices.Get(), device.c_str()) != ERROR_SUCCESS) return false;
    Read<std::optional<WideText>> instance = FindSubkey(deviceKey.Get(), [&](const WideText& name) {
      return HasLuid(pciDevices.Get(), device + QOR_W("\\") + name, gpu.luid);
    });
    if (!instance.HasValue() || !*instance) return false;
    ScopedRegKey instanceKey;
    if (qor::OpenRegKey(instanceKey, deviceKey.Get(), (*instance)->c_str()) != ERROR_SUCCESS) return false;
    Read<std::u16string> named = ReadText(instanceKey.Get(), QOR_W("Driver"));
    if (!named.HasValue()) return false;
    std::size_t backslash = named->rfind(u'\\');
    WideText subkey(
        named->begin() + static_cast<std::ptrdiff_t>(backslash == std::u16string::npos ? 0 : backslash + 1),
        named->end());
    if (IsDriverKeyName(subkey)) driver = subkey;
    return true;
  });
  if (!listed.HasValue()) return listed.failure;
  return driver;
}

}  // namespace

Read<GpuDriverKey> ReadDriverKey(const Gpu& gpu) {
  ScopedRegKey displayClass;
  LSTATUS status = qor::OpenRegKey(displayClass, HKEY_LOCAL_MACHINE, kDisplayClass);
  if (status == ERROR_FILE_NOT_FOUND) return Failure();
  if (status != ERROR_SUCCESS) return Failure::Of("RegOpenKeyExW", static_cast<std::uint32_t>(status));

  GpuDriverKey key;
  Read<std::optional<WideText>> found = MatchByHardwareId(displayClass.Get(), gpu);
  key.matchedBy = "MatchingDeviceId";
  if (found.HasValue() && !*found) {
    found = MatchByLuid(gpu);
    key.matchedBy = "GPU LUID";
  }
  if (!found.HasValue()) return found.failure;
  if (!*found) return Failure::Because(kNoKey);

  ScopedRegKey driver;
  status = qor::OpenRegKey(driver, displayClass.Get(), (*found)->c_str());
  if (status != ERROR_SUCCESS) return Failure::Of("RegOpenKeyExW", static_cast<std::uint32_t>(status));
  key.subkey = qor::AsUtf16((*found)->c_str());
  key.date = ReadText(driver.Get(), QOR_W("DriverDate"));
  key.version = ReadText(driver.Get(), QOR_W("DriverVersion"));
  key.provider = ReadText(driver.Get(), QOR_W("ProviderName"));
  return key;
}

}  // namespace inventory
