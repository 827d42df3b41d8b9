// Every graphics adapter as DXGI enumerates it: its PCI identity, memory, user-mode driver
// version, the outputs it drives and its driver key; on request also the highest Direct3D feature
// level it creates a device for and its Vulkan device. The levels cost a driver context each (a
// device, an instance), so they are measured only when asked.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "inventory/common/read.h"

namespace inventory {

// a.b.c.d: the four 16-bit words of the driver's version, the highest first.
using DriverVersion = std::array<std::uint16_t, 4>;

struct GpuOutput {
  std::u16string deviceName;                              // \\.\DISPLAY1
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;  // on the desktop
  bool attachedToDesktop = false;
};

// The adapter's key under the display class, and how it was found to be the adapter's.
struct GpuDriverKey {
  std::u16string subkey;  // "0000"
  // "MatchingDeviceId": the PCI ids the installed driver was chosen for are the adapter's;
  // "GPU LUID": the device instance whose GPU LUID is the adapter's names the key as its driver.
  const char* matchedBy = nullptr;
  Read<std::u16string> date;      // DriverDate as written, e.g. "3-14-2024"
  Read<std::u16string> version;   // DriverVersion
  Read<std::u16string> provider;  // ProviderName
};

struct VulkanDevice {
  std::string name;  // deviceName (UTF-8)
  std::uint32_t apiVersion = 0;
  std::uint32_t driverVersion = 0;  // as the driver encodes it: see VulkanDriverVersionText
  std::uint32_t vendorId = 0;
  std::uint32_t deviceId = 0;
  const char* matchedBy = nullptr;  // "LUID" or "vendor and device id"
};

struct Gpu {
  std::uint32_t index = 0;  // DXGI's enumeration order: the adapter of the primary desktop first
  std::u16string name;
  std::uint32_t vendorId = 0;
  std::uint32_t deviceId = 0;
  std::uint32_t subsystemId = 0;
  std::uint32_t revision = 0;
  bool software = false;  // DXGI_ADAPTER_FLAG_SOFTWARE
  std::uint64_t dedicatedVideoBytes = 0;
  std::uint64_t dedicatedSystemBytes = 0;
  std::uint64_t sharedSystemBytes = 0;
  std::uint64_t luid = 0;  // HighPart in the upper half
  Read<DriverVersion> driverVersion;
  Read<std::vector<GpuOutput>> outputs;
  Read<GpuDriverKey> driverKey;
  // Measured only when asked; otherwise Failure::Because(kNotAsked).
  Read<std::uint32_t> direct3dLevel;  // a D3D_FEATURE_LEVEL value, 0xb000 for 11_0
  Read<VulkanDevice> vulkan;
};

// Which levels to measure: none, one of the two (for the benchmark, which times each), or both.
enum class GpuLevels { Skip, Direct3D, Vulkan, Measure };

// The reason the levels read as missing when they were not asked for.
extern const char* const kNotAsked;

// Every adapter, in DXGI's order. Fails only when DXGI cannot be had or cannot list its adapters;
// what an adapter could not tell is missing in that adapter with its reason.
Read<std::vector<Gpu>> ReadGpus(GpuLevels levels);

// The 64-bit video memory size the system writes beside the 32-bit one in the adapter key of the
// video device map (HardwareInformation.qwMemorySize), in bytes.
Read<std::uint64_t> ReadVideoMemoryBytes();

// "31.0.15.3699".
std::string DriverVersionText(const DriverVersion& version);
// "12_1", "9_3"; the value in hex for a level not known here.
std::string FeatureLevelText(std::uint32_t level);
// "1.3.230": major, minor and patch of a Vulkan version.
std::string VulkanVersionText(std::uint32_t version);
// A Vulkan driver version as its vendor encodes it: NVIDIA's 10.8.8.6 bits, Intel's 18.14 bits on
// Windows, everyone else Vulkan's own major.minor.patch.
std::string VulkanDriverVersionText(std::uint32_t vendorId, std::uint32_t version);

}  // namespace inventory
