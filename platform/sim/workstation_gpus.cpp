// The GPUs of the simulated workstation.
#include "platform/sim/workstation.h"

namespace sim {

namespace {
constexpr const char16_t* kDisplayClass =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";
constexpr LUID kCardLuid{0x0000C3A1, 0};
constexpr LUID kSoftwareLuid{0x0000C3B2, 0};

// The driver's version as the four 16-bit words CheckInterfaceSupport gives.
constexpr std::uint64_t UmdVersion(std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d) {
  return a << 48 | b << 32 | c << 16 | d;
}
}  // namespace

void AddWorkstationGpus(Machine& machine) {
  GpuAdapter card;
  card.description = u"Simulated Graphics Adapter";
  card.vendorId = 0x10DE;
  card.deviceId = 0x2230;
  card.subsystemId = 0x145910DE;
  card.revision = 0xA1;
  card.dedicatedVideoMemory = kWorkstationCardBytes;
  card.sharedSystemMemory = 16ull << 30;
  card.luid = kCardLuid;
  card.umdVersion = UmdVersion(31, 0, 15, 3699);
  card.outputs = {{u"\\\\.\\DISPLAY1", {0, 0, 2560, 1440}, true},
                  {u"\\\\.\\DISPLAY2", {2560, 0, 4480, 1080}, true}};
  card.featureLevel = D3D_FEATURE_LEVEL_12_1;

  GpuAdapter software;
  software.description = u"Simulated Basic Render Driver";
  software.vendorId = 0x1414;
  software.deviceId = 0x008C;
  software.sharedSystemMemory = 16ull << 30;
  software.luid = kSoftwareLuid;
  software.flags = DXGI_ADAPTER_FLAG_SOFTWARE;
  software.umdVersion = UmdVersion(10, 0, 19041, 1);
  software.featureLevel = D3D_FEATURE_LEVEL_12_1;
  machine.gpus().adapters = {card, software};

  const std::u16string driver = std::u16string(kDisplayClass) + u"\\0000";
  machine.registry().SetString(HKEY_LOCAL_MACHINE, driver, u"MatchingDeviceId",
                               u"pci\\ven_10de&dev_2230&subsys_145910de");
  machine.registry().SetString(HKEY_LOCAL_MACHINE, driver, u"DriverDate", u"3-14-2024");
  machine.registry().SetString(HKEY_LOCAL_MACHINE, driver, u"DriverVersion", u"31.0.15.3699");
  machine.registry().SetString(HKEY_LOCAL_MACHINE, driver, u"ProviderName", u"Simulated Graphics Inc.");
  machine.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.qwMemorySize", REG_QWORD,
                              QwordBytes(kWorkstationCardBytes));

  machine.modules().Find(u"vulkan-1")->loadable = true;
  VulkanPhysicalDevice vulkanCard;
  vulkanCard.name = "Simulated Graphics Adapter";
  vulkanCard.apiVersion = QorVkApiVersion(1, 3) | 277;
  vulkanCard.driverVersion = 551u << 22 | 86u << 14;  // 551.86 as the vendor encodes it
  vulkanCard.vendorId = card.vendorId;
  vulkanCard.deviceId = card.deviceId;
  vulkanCard.luid = LuidBytes(kCardLuid);
  VulkanPhysicalDevice rasterizer;
  rasterizer.name = "Simulated software rasterizer";
  rasterizer.apiVersion = QorVkApiVersion(1, 3) | 230;
  rasterizer.driverVersion = QorVkApiVersion(22, 3) | 6;
  rasterizer.vendorId = 0x10005;
  machine.gpus().vulkanDevices = {vulkanCard, rasterizer};
}

}  // namespace sim
