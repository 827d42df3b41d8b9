// The GPUs of the simulated machine: DXGI's adapters with their outputs, what Direct3D 11 creates
// on each, and the Vulkan loader's physical devices. Each COM reference and Vulkan instance the
// program holds is in the ledger.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/win32/dxgi.h"
#include "platform/vulkan.h"

namespace sim {

struct GpuOutput {
  std::u16string deviceName;  // 32 units or more fill the record, unterminated
  RECT desktop{0, 0, 0, 0};
  bool attached = true;
};

struct GpuAdapter {
  std::u16string description;  // 128 units or more fill the record, unterminated
  UINT vendorId = 0;
  UINT deviceId = 0;
  UINT subsystemId = 0;
  UINT revision = 0;
  std::uint64_t dedicatedVideoMemory = 0;
  std::uint64_t dedicatedSystemMemory = 0;
  std::uint64_t sharedSystemMemory = 0;
  LUID luid{0, 0};
  UINT flags = 0;
  // What CheckInterfaceSupport gives for IDXGIDevice and ID3D10Device; nullopt: unsupported.
  std::optional<std::uint64_t> umdVersion;
  bool umdThroughD3D10Only = false;  // true: only ID3D10Device's id is answered
  std::vector<GpuOutput> outputs;
  // The highest level D3D11CreateDevice creates a device for; nullopt: none at all.
  std::optional<D3D_FEATURE_LEVEL> featureLevel = D3D_FEATURE_LEVEL_11_0;
};

struct VulkanPhysicalDevice {
  std::uint32_t apiVersion = QorVkApiVersion(1, 3);
  std::uint32_t driverVersion = 0;
  std::uint32_t vendorId = 0;
  std::uint32_t deviceId = 0;
  std::string name;
  std::optional<std::array<std::uint8_t, 8>> luid;  // nullopt: deviceLUIDValid is false
};

struct Gpus {
  std::vector<GpuAdapter> adapters;
  // false: the runtime is older than Direct3D 12's levels and refuses an array naming them with
  // E_INVALIDARG, as a Windows 7 runtime does.
  bool knowsLevel12 = true;
  // The loader's instance version; 1.0 gives no vkEnumerateInstanceVersion (a 1.0 loader).
  std::uint32_t loaderVersion = QorVkApiVersion(1, 3);
  std::vector<VulkanPhysicalDevice> vulkanDevices;
  // The application info of the latest vkCreateInstance, for tests of what was asked.
  std::optional<std::uint32_t> requestedApiVersion;
  // Every feature level array D3D11CreateDevice received, as it arrived.
  std::vector<std::vector<D3D_FEATURE_LEVEL>> levelRequests;
};

// The LUID as Vulkan gives it: the structure's bytes, LowPart then HighPart, little-endian.
std::array<std::uint8_t, 8> LuidBytes(const LUID& luid);

}  // namespace sim

// vulkan-1's exports: the one through which the loader gives every other command, and one of the
// Vulkan 1.0 commands it exports as well.
PFN_vkVoidFunction QOR_VKAPI vkGetInstanceProcAddr(VkInstance instance, const char* name);
void QOR_VKAPI vkDestroyInstance(VkInstance instance, const VkAllocationCallbacks* allocator);
