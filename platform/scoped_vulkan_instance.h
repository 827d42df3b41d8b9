// A Vulkan instance, destroyed through the vkDestroyInstance its loader gave.
#pragma once

#include "platform/scoped.h"
#include "platform/vulkan.h"

namespace qor {

// The loader is loaded at run time, so the traits carry its entry point.
struct VulkanInstanceTraits : NullHandleTraits<VkInstance> {
  explicit VulkanInstanceTraits(PFN_vkDestroyInstance instanceDestroyer = nullptr)
      : destroyer(instanceDestroyer) {}
  void Free(VkInstance instance) const { destroyer(instance, nullptr); }

  PFN_vkDestroyInstance destroyer;
};
// Made as ScopedVulkanInstance(instance, VulkanInstanceTraits{destroyer}).
using ScopedVulkanInstance = Scoped<VulkanInstanceTraits>;

}  // namespace qor
