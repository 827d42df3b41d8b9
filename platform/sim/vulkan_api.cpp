// The Vulkan loader of the simulated machine (vulkan-1's one export, vkGetInstanceProcAddr, and
// what it hands out): instances in the ledger, the physical devices the tests script.
#include <algorithm>
#include <cstring>

#include "platform/sim/machine.h"

using sim::Call;
using sim::Machine;

namespace {

// A physical device's handle is its index, offset so that none is null.
constexpr std::uintptr_t kFirstDevice = 0x1000;

VkPhysicalDevice HandleOf(std::size_t index) {
  return reinterpret_cast<VkPhysicalDevice>(kFirstDevice + index);
}

const sim::VulkanPhysicalDevice* DeviceOf(VkPhysicalDevice handle) {
  auto& devices = Machine::Current().gpus().vulkanDevices;
  auto index = reinterpret_cast<std::uintptr_t>(handle) - kFirstDevice;
  return index < devices.size() ? &devices[index] : nullptr;
}

bool LoaderIs11() { return Machine::Current().gpus().loaderVersion >= QorVkApiVersion(1, 1); }

VkResult QOR_VKAPI EnumerateInstanceVersion(std::uint32_t* version) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::vkEnumerateInstanceVersion, &error)) return VK_ERROR_OUT_OF_HOST_MEMORY;
  *version = Machine::Current().gpus().loaderVersion;
  return VK_SUCCESS;
}

// A loader without a driver, or asked for a version newer than a 1.0 loader knows, refuses.
VkResult QOR_VKAPI CreateInstance(const VkInstanceCreateInfo* info, const VkAllocationCallbacks*,
                                  VkInstance* instance) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::vkCreateInstance, &error)) return VK_ERROR_INCOMPATIBLE_DRIVER;
  Machine& machine = Machine::Current();
  sim::Gpus& gpus = machine.gpus();
  std::uint32_t asked = info->pApplicationInfo != nullptr ? info->pApplicationInfo->apiVersion : 0;
  gpus.requestedApiVersion = asked;
  if (gpus.vulkanDevices.empty() || (!LoaderIs11() && asked > QorVkApiVersion(1, 0)))
    return VK_ERROR_INCOMPATIBLE_DRIVER;
  *instance = machine.NewHandle<VkInstance>();
  machine.ledger().Open(sim::Resource::VulkanInstance, *instance, "Vulkan instance");
  return VK_SUCCESS;
}

VkResult QOR_VKAPI EnumeratePhysicalDevices(VkInstance instance, std::uint32_t* count,
                                            VkPhysicalDevice* devices) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::vkEnumeratePhysicalDevices, &error)) return VK_ERROR_INITIALIZATION_FAILED;
  Machine& machine = Machine::Current();
  if (!machine.ledger().IsOpen(sim::Resource::VulkanInstance, instance))
    return VK_ERROR_INITIALIZATION_FAILED;
  const std::size_t available = machine.gpus().vulkanDevices.size();
  if (devices == nullptr) {
    *count = static_cast<std::uint32_t>(available);
    return VK_SUCCESS;
  }
  const std::size_t written = std::min<std::size_t>(*count, available);
  for (std::size_t at = 0; at < written; ++at) devices[at] = HandleOf(at);
  *count = static_cast<std::uint32_t>(written);
  return written < available ? VK_INCOMPLETE : VK_SUCCESS;
}

void QOR_VKAPI GetPhysicalDeviceProperties(VkPhysicalDevice handle, VkPhysicalDeviceProperties* properties) {
  sim::Answering answering;
  const sim::VulkanPhysicalDevice* device = DeviceOf(handle);
  if (device == nullptr) return;
  std::memset(properties, 0, sizeof *properties);
  properties->apiVersion = device->apiVersion;
  properties->driverVersion = device->driverVersion;
  properties->vendorID = device->vendorId;
  properties->deviceID = device->deviceId;
  std::size_t length = std::min<std::size_t>(device->name.size(), VK_MAX_PHYSICAL_DEVICE_NAME_SIZE - 1);
  std::memcpy(properties->deviceName, device->name.data(), length);
}

// Fills the ID properties wherever they are in the chain.
void QOR_VKAPI GetPhysicalDeviceProperties2(VkPhysicalDevice handle,
                                            VkPhysicalDeviceProperties2* properties) {
  sim::Answering answering;
  const sim::VulkanPhysicalDevice* device = DeviceOf(handle);
  if (device == nullptr) return;
  GetPhysicalDeviceProperties(handle, &properties->properties);
  for (auto* next = static_cast<VkPhysicalDeviceIDProperties*>(properties->pNext); next != nullptr;
       next = static_cast<VkPhysicalDeviceIDProperties*>(next->pNext)) {
    if (next->sType != VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES) continue;
    std::memset(next->deviceLUID, 0, sizeof next->deviceLUID);
    next->deviceLUIDValid = device->luid.has_value();
    if (device->luid) std::copy(device->luid->begin(), device->luid->end(), next->deviceLUID);
  }
}

template <typename Function>
PFN_vkVoidFunction Entry(Function function) {
  return reinterpret_cast<PFN_vkVoidFunction>(function);
}

}  // namespace

void QOR_VKAPI vkDestroyInstance(VkInstance instance, const VkAllocationCallbacks*) {
  sim::Answering answering;
  Machine::Current().ledger().Close(sim::Resource::VulkanInstance, instance);
}

// Global commands for a null instance, the instance's own for a living one.
PFN_vkVoidFunction QOR_VKAPI vkGetInstanceProcAddr(VkInstance instance, const char* name) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::vkGetInstanceProcAddr, &error) || name == nullptr) return nullptr;
  const std::string asked(name);
  if (instance == nullptr) {
    if (asked == "vkCreateInstance") return Entry(&CreateInstance);
    if (asked == "vkEnumerateInstanceVersion" && LoaderIs11()) return Entry(&EnumerateInstanceVersion);
    return nullptr;
  }
  if (!Machine::Current().ledger().IsOpen(sim::Resource::VulkanInstance, instance)) return nullptr;
  if (asked == "vkDestroyInstance") return Entry(&vkDestroyInstance);
  if (asked == "vkEnumeratePhysicalDevices") return Entry(&EnumeratePhysicalDevices);
  if (asked == "vkGetPhysicalDeviceProperties") return Entry(&GetPhysicalDeviceProperties);
  if (asked == "vkGetPhysicalDeviceProperties2" && LoaderIs11()) return Entry(&GetPhysicalDeviceProperties2);
  return nullptr;
}
