// The few Vulkan types and entry points the GPUs family uses, declared by us with the documented
// names, values and layouts, for both flavours: the loader (vulkan-1.dll) is loaded at run time
// and every entry point is asked of it, so no header or library of it is needed to build.
#pragma once

#include <cstddef>
#include <cstdint>

#ifdef _WIN32
#define QOR_VKAPI __stdcall
#else
#define QOR_VKAPI
#endif

using VkInstance = struct VkInstance_T*;
using VkPhysicalDevice = struct VkPhysicalDevice_T*;
using VkResult = std::int32_t;
using VkBool32 = std::uint32_t;
using VkStructureType = std::int32_t;
struct VkAllocationCallbacks;

constexpr VkResult VK_SUCCESS = 0;
constexpr VkResult VK_INCOMPLETE = 5;
constexpr VkResult VK_ERROR_OUT_OF_HOST_MEMORY = -1;
constexpr VkResult VK_ERROR_INITIALIZATION_FAILED = -3;
constexpr VkResult VK_ERROR_INCOMPATIBLE_DRIVER = -9;

constexpr VkStructureType VK_STRUCTURE_TYPE_APPLICATION_INFO = 0;
constexpr VkStructureType VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO = 1;
constexpr VkStructureType VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2 = 1000059001;
constexpr VkStructureType VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES = 1000071004;

constexpr std::uint32_t VK_MAX_PHYSICAL_DEVICE_NAME_SIZE = 256;
constexpr std::uint32_t VK_UUID_SIZE = 16;
constexpr std::uint32_t VK_LUID_SIZE = 8;

constexpr std::uint32_t QorVkApiVersion(std::uint32_t major, std::uint32_t minor) {
  return (major << 22) | (minor << 12);
}

struct VkApplicationInfo {
  VkStructureType sType;
  const void* pNext;
  const char* pApplicationName;
  std::uint32_t applicationVersion;
  const char* pEngineName;
  std::uint32_t engineVersion;
  std::uint32_t apiVersion;
};

struct VkInstanceCreateInfo {
  VkStructureType sType;
  const void* pNext;
  std::uint32_t flags;
  const VkApplicationInfo* pApplicationInfo;
  std::uint32_t enabledLayerCount;
  const char* const* ppEnabledLayerNames;
  std::uint32_t enabledExtensionCount;
  const char* const* ppEnabledExtensionNames;
};

// The device's limits and sparse properties are not read: they are room the driver fills, of their
// documented size (the limits are 504 bytes, 8-aligned, on a 64-bit system).
struct VkPhysicalDeviceProperties {
  std::uint32_t apiVersion;
  std::uint32_t driverVersion;
  std::uint32_t vendorID;
  std::uint32_t deviceID;
  std::int32_t deviceType;
  char deviceName[VK_MAX_PHYSICAL_DEVICE_NAME_SIZE];
  std::uint8_t pipelineCacheUUID[VK_UUID_SIZE];
  alignas(8) std::uint8_t limits[504];
  std::uint32_t sparseProperties[5];
};
static_assert(offsetof(VkPhysicalDeviceProperties, limits) == 296, "the limits follow the cache UUID");
static_assert(sizeof(VkPhysicalDeviceProperties) == 824, "VkPhysicalDeviceProperties is 824 bytes");

struct VkPhysicalDeviceProperties2 {
  VkStructureType sType;
  void* pNext;
  VkPhysicalDeviceProperties properties;
};

struct VkPhysicalDeviceIDProperties {
  VkStructureType sType;
  void* pNext;
  std::uint8_t deviceUUID[VK_UUID_SIZE];
  std::uint8_t driverUUID[VK_UUID_SIZE];
  std::uint8_t deviceLUID[VK_LUID_SIZE];
  std::uint32_t deviceNodeMask;
  VkBool32 deviceLUIDValid;
};

using PFN_vkVoidFunction = void(QOR_VKAPI*)();
using PFN_vkGetInstanceProcAddr = PFN_vkVoidFunction(QOR_VKAPI*)(VkInstance instance, const char* name);
using PFN_vkEnumerateInstanceVersion = VkResult(QOR_VKAPI*)(std::uint32_t* apiVersion);
using PFN_vkCreateInstance = VkResult(QOR_VKAPI*)(const VkInstanceCreateInfo* createInfo,
                                                  const VkAllocationCallbacks* allocator,
                                                  VkInstance* instance);
using PFN_vkDestroyInstance = void(QOR_VKAPI*)(VkInstance instance, const VkAllocationCallbacks* allocator);
using PFN_vkEnumeratePhysicalDevices = VkResult(QOR_VKAPI*)(VkInstance instance, std::uint32_t* count,
                                                            VkPhysicalDevice* devices);
using PFN_vkGetPhysicalDeviceProperties = void(QOR_VKAPI*)(VkPhysicalDevice device,
                                                           VkPhysicalDeviceProperties* properties);
using PFN_vkGetPhysicalDeviceProperties2 = void(QOR_VKAPI*)(VkPhysicalDevice device,
                                                            VkPhysicalDeviceProperties2* properties);
