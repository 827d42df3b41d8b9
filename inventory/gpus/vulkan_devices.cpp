// The Vulkan loader's physical devices: one instance of the newest version the loader offers up
// to 1.1 (the version that gives each device's LUID), destroyed on every path.
#include "inventory/gpus/vulkan_devices.h"

#include <algorithm>

#include "platform/scoped_library.h"
#include "platform/scoped_vulkan_instance.h"
#include "platform/win32.h"

namespace inventory {

namespace {

// The device list is asked for again when it grew between the count and the listing.
constexpr int kListingAttempts = 4;
constexpr std::uint32_t kVersion10 = QorVkApiVersion(1, 0);
constexpr std::uint32_t kVersion11 = QorVkApiVersion(1, 1);

template <typename Function>
Function Command(PFN_vkGetInstanceProcAddr commands, VkInstance instance, const char* name) {
  return reinterpret_cast<Function>(commands(instance, name));
}

template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Failure ResultFailure(const char* call, VkResult result) {
  return Failure::Of(call, static_cast<std::uint32_t>(result));
}

// Every physical device's handle.
Read<std::vector<VkPhysicalDevice>> ListDevices(VkInstance instance,
                                                PFN_vkEnumeratePhysicalDevices enumerate) {
  std::vector<VkPhysicalDevice> devices;
  for (int attempt = 0; attempt < kListingAttempts; ++attempt) {
    std::uint32_t count = 0;
    VkResult result = enumerate(instance, &count, nullptr);
    if (result != VK_SUCCESS) return ResultFailure("vkEnumeratePhysicalDevices", result);
    devices.resize(count);
    result = enumerate(instance, &count, devices.data());
    devices.resize(std::min<std::size_t>(count, devices.size()));
    if (result == VK_SUCCESS) break;
    if (result != VK_INCOMPLETE) return ResultFailure("vkEnumeratePhysicalDevices", result);
  }
  return devices;  // still growing after the last attempt: those it gave
}

VulkanPhysical Describe(VkPhysicalDevice handle, PFN_vkGetPhysicalDeviceProperties properties,
                        PFN_vkGetPhysicalDeviceProperties2 properties2) {
  VkPhysicalDeviceProperties base{};
  properties(handle, &base);
  VulkanPhysical physical;
  const char* name = base.deviceName;
  physical.device.name.assign(name, std::find(name, name + sizeof base.deviceName, '\0'));
  physical.device.apiVersion = base.apiVersion;
  physical.device.driverVersion = base.driverVersion;
  physical.device.vendorId = base.vendorID;
  physical.device.deviceId = base.deviceID;
  if (properties2 == nullptr || base.apiVersion < kVersion11) return physical;
  VkPhysicalDeviceIDProperties ids{};
  ids.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES;
  VkPhysicalDeviceProperties2 extended{};
  extended.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
  extended.pNext = &ids;
  properties2(handle, &extended);
  if (ids.deviceLUIDValid == 0) return physical;
  std::uint64_t luid = 0;
  for (std::size_t at = VK_LUID_SIZE; at-- > 0;) luid = luid << 8 | ids.deviceLUID[at];
  physical.luid = luid;
  return physical;
}

}  // namespace

Read<std::vector<VulkanPhysical>> ReadVulkanDevices() {
  qor::ScopedLibrary loader(LoadLibraryW(QOR_W("vulkan-1.dll")));
  if (!loader.IsValid()) {
    DWORD error = GetLastError();
    return error == ERROR_MOD_NOT_FOUND ? Failure::Because("no Vulkan loader is installed (vulkan-1.dll)")
                                        : Failure::Of("LoadLibraryW", error);
  }
  // The loader exports the commands of Vulkan 1.0; vkDestroyInstance is had before any instance.
  auto commands = ExportOf<PFN_vkGetInstanceProcAddr>(loader.Get(), "vkGetInstanceProcAddr");
  if (commands == nullptr) return Failure::Of("GetProcAddress", GetLastError());
  auto destroy = ExportOf<PFN_vkDestroyInstance>(loader.Get(), "vkDestroyInstance");
  if (destroy == nullptr) return Failure::Of("GetProcAddress", GetLastError());
  auto create = Command<PFN_vkCreateInstance>(commands, nullptr, "vkCreateInstance");
  if (create == nullptr) return Failure::Because("the Vulkan loader gives no vkCreateInstance");

  // A 1.0 loader has no vkEnumerateInstanceVersion and refuses an instance of a later version.
  std::uint32_t version = kVersion10;
  auto enumerateVersion =
      Command<PFN_vkEnumerateInstanceVersion>(commands, nullptr, "vkEnumerateInstanceVersion");
  if (enumerateVersion != nullptr) {
    std::uint32_t offered = 0;
    VkResult result = enumerateVersion(&offered);
    if (result != VK_SUCCESS) return ResultFailure("vkEnumerateInstanceVersion", result);
    if (offered >= kVersion11) version = kVersion11;
  }
  VkApplicationInfo application{
      VK_STRUCTURE_TYPE_APPLICATION_INFO, nullptr, "dumpconfig", 1, nullptr, 0, version};
  VkInstanceCreateInfo info{
      VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO, nullptr, 0, &application, 0, nullptr, 0, nullptr};
  VkInstance made = nullptr;
  VkResult result = create(&info, nullptr, &made);
  if (result == VK_ERROR_INCOMPATIBLE_DRIVER)
    return Failure::Because("the Vulkan loader finds no driver (VK_ERROR_INCOMPATIBLE_DRIVER)");
  if (result != VK_SUCCESS) return ResultFailure("vkCreateInstance", result);
  qor::ScopedVulkanInstance instance(made, qor::VulkanInstanceTraits{destroy});

  auto enumerate = Command<PFN_vkEnumeratePhysicalDevices>(commands, made, "vkEnumeratePhysicalDevices");
  auto properties =
      Command<PFN_vkGetPhysicalDeviceProperties>(commands, made, "vkGetPhysicalDeviceProperties");
  if (enumerate == nullptr || properties == nullptr)
    return Failure::Because(
        "the Vulkan loader gives no vkEnumeratePhysicalDevices or vkGetPhysicalDeviceProperties");
  auto properties2 = version >= kVersion11 ? Command<PFN_vkGetPhysicalDeviceProperties2>(
                                                 commands, made, "vkGetPhysicalDeviceProperties2")
                                           : nullptr;
  Read<std::vector<VkPhysicalDevice>> handles = ListDevices(made, enumerate);
  if (!handles.HasValue()) return handles.failure;
  std::vector<VulkanPhysical> devices;
  for (VkPhysicalDevice handle : *handles) devices.push_back(Describe(handle, properties, properties2));
  return devices;
}

void MatchVulkanDevices(const Read<std::vector<VulkanPhysical>>& devices, std::vector<Gpu>& gpus) {
  for (Gpu& gpu : gpus) gpu.vulkan = Failure::Because("no Vulkan device is this adapter's");
  if (!devices.HasValue()) {
    for (Gpu& gpu : gpus) gpu.vulkan = devices.failure;
    return;
  }
  std::vector<bool> given(devices->size(), false);
  auto give = [&](Gpu& gpu, std::size_t at, const char* how) {
    given[at] = true;
    gpu.vulkan = (*devices)[at].device;
    gpu.vulkan.value->matchedBy = how;
  };
  // First every LUID, so that an adapter matched by its ids never takes another's device.
  for (Gpu& gpu : gpus)
    for (std::size_t at = 0; at < given.size(); ++at)
      if (!given[at] && (*devices)[at].luid == gpu.luid) {
        give(gpu, at, "LUID");
        break;
      }
  for (Gpu& gpu : gpus) {
    if (gpu.vulkan.HasValue()) continue;
    for (std::size_t at = 0; at < given.size(); ++at) {
      const VulkanDevice& device = (*devices)[at].device;
      if (!given[at] && device.vendorId == gpu.vendorId && device.deviceId == gpu.deviceId) {
        give(gpu, at, "vendor and device id");
        break;
      }
    }
  }
}

}  // namespace inventory
