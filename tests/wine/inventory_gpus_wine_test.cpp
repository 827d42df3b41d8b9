// The GPUs family under Wine. Wine's Direct3D reads its settings (HKCU\Software\Wine\Direct3D)
// once, when the process first loads it, so the tests that set them run in a process of their
// own (the GpusVulkanRenderer environment of scripts/test) and put them back afterwards.
//
// Measured under Wine 8 with Xvfb and Mesa: on its default GL renderer Wine presents a guessed
// card (10de:06cd) of LUID 0x3f0, while Vulkan, through Debian's loader and Mesa's llvmpipe,
// shows vendor 0x10005, device 0 and no valid LUID, so no Vulkan device is that adapter's. On its
// Vulkan renderer the adapter is llvmpipe itself, and its ids find its Vulkan device.
#include <gtest/gtest.h>

#include <string>

#include "inventory/gpus/gpus.h"
#include "inventory/gpus/vulkan_devices.h"
#include "platform/win32.h"
#include "wine_support.h"

namespace {

using inventory::FailureText;
using inventory::Gpu;
using inventory::GpuLevels;

const wchar_t kDirect3D[] = L"Software\\Wine\\Direct3D";
const wchar_t kDisplayClass[] =
    L"HKLM\\System\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}\\0000";

// Wine's Direct3D settings for the life of the object, taken away again after it.
class ScopedDirect3DSettings {
 public:
  ScopedDirect3DSettings(std::initializer_list<std::pair<const wchar_t*, const wchar_t*>> settings) {
    RegCreateKeyExW(HKEY_CURRENT_USER, kDirect3D, 0, nullptr, 0, KEY_WRITE, nullptr, &_Key, nullptr);
    for (const auto& [name, text] : settings) {
      _Names.push_back(name);
      RegSetValueExW(_Key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text),
                     static_cast<DWORD>((wcslen(text) + 1) * sizeof(wchar_t)));
    }
  }
  ~ScopedDirect3DSettings() {
    for (const wchar_t* name : _Names) RegDeleteValueW(_Key, name);
    RegCloseKey(_Key);
  }
  ScopedDirect3DSettings(const ScopedDirect3DSettings&) = delete;
  ScopedDirect3DSettings& operator=(const ScopedDirect3DSettings&) = delete;

 private:
  HKEY _Key = nullptr;
  std::vector<const wchar_t*> _Names;
};

std::vector<Gpu> ReadAll(GpuLevels levels) {
  inventory::Read<std::vector<Gpu>> gpus = inventory::ReadGpus(levels);
  EXPECT_TRUE(gpus.HasValue()) << FailureText(gpus.failure);
  return gpus.HasValue() ? *gpus : std::vector<Gpu>();
}

std::string Narrow(const std::u16string& text) { return std::string(text.begin(), text.end()); }

// What every Wine adapter shows, whichever renderer: one hardware adapter driving the Xvfb screen,
// its driver key found by its GPU LUID (Wine writes no MatchingDeviceId) with the date Wine wrote.
void ExpectTheWineAdapter(const Gpu& gpu) {
  EXPECT_FALSE(gpu.software);
  EXPECT_FALSE(gpu.name.empty());
  EXPECT_TRUE(gpu.driverVersion.HasValue()) << FailureText(gpu.driverVersion.failure);
  ASSERT_TRUE(gpu.outputs.HasValue()) << FailureText(gpu.outputs.failure);
  ASSERT_EQ(gpu.outputs->size(), 1u);
  const inventory::GpuOutput& output = gpu.outputs->front();
  DISPLAY_DEVICEW display{};
  display.cb = sizeof display;
  ASSERT_TRUE(EnumDisplayDevicesW(nullptr, 0, &display, 0));
  EXPECT_EQ(Narrow(output.deviceName),
            std::string(display.DeviceName, display.DeviceName + wcslen(display.DeviceName)));
  EXPECT_EQ(output.right - output.left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(output.bottom - output.top, GetSystemMetrics(SM_CYSCREEN));
  EXPECT_TRUE(output.attachedToDesktop);

  ASSERT_TRUE(gpu.driverKey.HasValue()) << FailureText(gpu.driverKey.failure);
  EXPECT_EQ(Narrow(gpu.driverKey->subkey), "0000");
  EXPECT_STREQ(gpu.driverKey->matchedBy, "GPU LUID");
  EXPECT_FALSE(winetest::QueryRegistryValue(kDisplayClass, L"MatchingDeviceId").has_value());
  std::optional<winetest::RegistryValueText> date =
      winetest::QueryRegistryValue(kDisplayClass, L"DriverDate");
  ASSERT_TRUE(date.has_value());
  ASSERT_TRUE(gpu.driverKey->date.HasValue());
  EXPECT_EQ(Narrow(*gpu.driverKey->date), date->Data);
  EXPECT_FALSE(gpu.driverKey->version.HasValue());  // Wine writes no DriverVersion
}

// On Wine's default renderer, without asking for the levels.
TEST(WineGpus, TheGuessedCardWithoutLevels) {
  std::vector<Gpu> gpus = ReadAll(GpuLevels::Skip);
  ASSERT_EQ(gpus.size(), 1u);
  ExpectTheWineAdapter(gpus[0]);
  EXPECT_EQ(gpus[0].vendorId, 0x10DEu);
  EXPECT_EQ(inventory::DriverVersionText(*gpus[0].driverVersion), "8.21.13.9135");
  // Not what the renderer test sets, so that 8192 MiB there is the setting's.
  EXPECT_NE(gpus[0].dedicatedVideoBytes, 8192ull << 20);
  EXPECT_EQ(FailureText(gpus[0].direct3dLevel.failure), inventory::kNotAsked);
  EXPECT_EQ(FailureText(gpus[0].vulkan.failure), inventory::kNotAsked);
  // Wine writes the 32-bit memory size alone.
  EXPECT_EQ(FailureText(inventory::ReadVideoMemoryBytes().failure), "not on this system");
}

// The measured reason no Vulkan device is the guessed card's.
TEST(WineGpus, LevelsOnTheGuessedCard) {
  std::vector<Gpu> gpus = ReadAll(GpuLevels::Measure);
  ASSERT_EQ(gpus.size(), 1u);
  ASSERT_TRUE(gpus[0].direct3dLevel.HasValue()) << FailureText(gpus[0].direct3dLevel.failure);
  EXPECT_EQ(inventory::FeatureLevelText(*gpus[0].direct3dLevel), "11_1");
  EXPECT_EQ(FailureText(gpus[0].vulkan.failure), "no Vulkan device is this adapter's");

  inventory::Read<std::vector<inventory::VulkanPhysical>> devices = inventory::ReadVulkanDevices();
  ASSERT_TRUE(devices.HasValue()) << FailureText(devices.failure);
  ASSERT_EQ(devices->size(), 1u);
  const inventory::VulkanPhysical& llvmpipe = devices->front();
  EXPECT_EQ(llvmpipe.device.name.rfind("llvmpipe", 0), 0u) << llvmpipe.device.name;
  EXPECT_EQ(llvmpipe.device.vendorId, 0x10005u);
  EXPECT_NE(llvmpipe.device.deviceId, gpus[0].deviceId);
  EXPECT_FALSE(llvmpipe.luid.has_value());
}

// With the video memory set and Direct3D on Wine's Vulkan renderer, in a process of its own.
TEST(GpusVulkanRenderer, MemoryLevelsAndTheMatchingVulkanDevice) {
  ScopedDirect3DSettings settings{{L"VideoMemorySize", L"8192"}, {L"renderer", L"vulkan"}};
  std::vector<Gpu> gpus = ReadAll(GpuLevels::Measure);
  ASSERT_EQ(gpus.size(), 1u);
  const Gpu& gpu = gpus[0];
  ExpectTheWineAdapter(gpu);
  EXPECT_EQ(gpu.dedicatedVideoBytes, 8192ull << 20);
  EXPECT_EQ(inventory::FeatureLevelText(*gpu.direct3dLevel), "11_1");
  ASSERT_TRUE(gpu.vulkan.HasValue()) << FailureText(gpu.vulkan.failure);
  EXPECT_STREQ(gpu.vulkan->matchedBy, "vendor and device id");
  EXPECT_EQ(gpu.vulkan->name, Narrow(gpu.name));
  EXPECT_EQ(gpu.vulkan->vendorId, gpu.vendorId);
  EXPECT_EQ(inventory::VulkanVersionText(gpu.vulkan->apiVersion).rfind("1.3.", 0), 0u);
}

}  // namespace
