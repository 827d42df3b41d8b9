// The versions and levels of the GPUs family as people write them.
#include <cstdio>

#include "inventory/gpus/gpus.h"

namespace inventory {

std::string DriverVersionText(const DriverVersion& version) {
  char text[24];
  std::snprintf(text, sizeof text, "%u.%u.%u.%u", version[0], version[1], version[2], version[3]);
  return text;
}

std::string FeatureLevelText(std::uint32_t level) {
  char text[16];
  // 0xb100 is 11_1; a level has no minor above 9, so any other value is shown as it is.
  const unsigned major = level >> 12, minor = (level >> 8) & 0xF;
  if ((level & 0xFF) == 0 && major >= 9 && minor <= 9 && level <= 0xFFFF)
    std::snprintf(text, sizeof text, "%u_%u", major, minor);
  else
    std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(level));
  return text;
}

std::string VulkanVersionText(std::uint32_t version) {
  char text[24];
  std::snprintf(text, sizeof text, "%u.%u.%u", (version >> 22) & 0x7F, (version >> 12) & 0x3FF,
                version & 0xFFF);
  return text;
}

std::string VulkanDriverVersionText(std::uint32_t vendorId, std::uint32_t version) {
  constexpr std::uint32_t kNvidia = 0x10DE, kIntel = 0x8086;
  char text[24];
  if (vendorId == kNvidia)
    std::snprintf(text, sizeof text, "%u.%u.%u.%u", version >> 22, (version >> 14) & 0xFF,
                  (version >> 6) & 0xFF, version & 0x3F);
  else if (vendorId == kIntel)
    std::snprintf(text, sizeof text, "%u.%u", version >> 14, version & 0x3FFF);
  else
    return VulkanVersionText(version);
  return text;
}

}  // namespace inventory
