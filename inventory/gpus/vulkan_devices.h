// The Vulkan loader's physical devices, and which DXGI adapter each one is.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "inventory/common/read.h"
#include "inventory/gpus/gpus.h"

namespace inventory {

struct VulkanPhysical {
  VulkanDevice device;
  std::optional<std::uint64_t> luid;  // when the driver gives a valid one
};

// One instance, made and destroyed here; every physical device's properties.
Read<std::vector<VulkanPhysical>> ReadVulkanDevices();

// Gives each adapter its device: the one of the same LUID, else the first not yet given whose
// vendor and device ids are the adapter's; "not reported" with the reason otherwise.
void MatchVulkanDevices(const Read<std::vector<VulkanPhysical>>& devices, std::vector<Gpu>& gpus);

}  // namespace inventory
