// The GPUs family over the simulated workstation: DXGI's adapters and their outputs, the driver
// version and key, the Direct3D and Vulkan levels only when asked, the 64-bit memory size, every
// call failing in turn with every COM reference and instance given back.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "inventory/gpus/gpus.h"
#include "inventory_sweep.h"
#include "platform/sim/workstation.h"

namespace {

using inventory::FailureText;
using inventory::Gpu;
using inventory::GpuLevels;
using inventory::Read;

constexpr const char16_t* kDisplayClass =
    u"SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}";
constexpr const char16_t* kAdapterKey = u"System\\ControlSet001\\Services\\simvid\\Device0";

std::string Utf8(const std::u16string& text) { return sim::Narrow(text); }

// What a read says: its value as text, or "missing: why".
template <typename T, typename Show>
std::string Shown(const Read<T>& read, Show show) {
  return read.HasValue() ? show(*read) : "missing: " + FailureText(read.failure);
}

// Every fact of the family as text, by name, for the comparisons of the sweep.
std::map<std::string, std::string> Facts(const Read<std::vector<Gpu>>& gpus) {
  std::map<std::string, std::string> facts;
  if (!gpus.HasValue()) return facts;
  for (const Gpu& gpu : *gpus) {
    const std::string at = "gpu" + std::to_string(gpu.index) + ".";
    facts[at + "identity"] = Utf8(gpu.name) + " " + std::to_string(gpu.vendorId) + ":" +
                             std::to_string(gpu.deviceId) + " " + std::to_string(gpu.dedicatedVideoBytes) +
                             (gpu.software ? " software" : "");
    facts[at + "driver_version"] = Shown(gpu.driverVersion, inventory::DriverVersionText);
    facts[at + "outputs"] = Shown(gpu.outputs, [](const std::vector<inventory::GpuOutput>& outputs) {
      std::string text;
      for (const auto& output : outputs) text += Utf8(output.deviceName) + ";";
      return text;
    });
    facts[at + "driver_key"] = Shown(gpu.driverKey, [](const inventory::GpuDriverKey& key) {
      return Utf8(key.subkey) + " by " + key.matchedBy;
    });
    if (gpu.driverKey.HasValue()) {
      auto text = [](const std::u16string& found) { return Utf8(found); };
      facts[at + "driver_date"] = Shown(gpu.driverKey->date, text);
      facts[at + "driver_key_version"] = Shown(gpu.driverKey->version, text);
      facts[at + "driver_provider"] = Shown(gpu.driverKey->provider, text);
    }
    facts[at + "direct3d"] = Shown(gpu.direct3dLevel, inventory::FeatureLevelText);
    // How the device was matched is left out: without the LUID the ids find the same one.
    facts[at + "vulkan"] = Shown(gpu.vulkan, [](const inventory::VulkanDevice& device) {
      return device.name + " " + inventory::VulkanVersionText(device.apiVersion);
    });
  }
  return facts;
}

class GpusTest : public ::testing::Test {
 protected:
  sim::Workstation machine;

  void TearDown() override { EXPECT_EQ(machine.ledger().OpenCount(), 0u) << machine.ledger().Describe(); }

  std::vector<Gpu> ReadAll(GpuLevels levels = GpuLevels::Skip) {
    Read<std::vector<Gpu>> gpus = inventory::ReadGpus(levels);
    EXPECT_TRUE(gpus.HasValue()) << FailureText(gpus.failure);
    return gpus.HasValue() ? *gpus : std::vector<Gpu>();
  }

  void SetDriverValue(const char16_t* subkey, const char16_t* name, const char16_t* text) {
    machine.registry().SetString(HKEY_LOCAL_MACHINE, std::u16string(kDisplayClass) + u"\\" + subkey, name,
                                 text);
  }
};

TEST_F(GpusTest, EveryAdapterWithItsIdentityMemoryDriverAndOutputs) {
  std::vector<Gpu> gpus = ReadAll();
  ASSERT_EQ(gpus.size(), 2u);
  const Gpu& card = gpus[0];
  EXPECT_EQ(card.index, 0u);
  EXPECT_EQ(card.name, u"Simulated Graphics Adapter");
  EXPECT_EQ(card.vendorId, 0x10DEu);
  EXPECT_EQ(card.deviceId, 0x2230u);
  EXPECT_EQ(card.subsystemId, 0x145910DEu);
  EXPECT_EQ(card.revision, 0xA1u);
  EXPECT_FALSE(card.software);
  EXPECT_EQ(card.dedicatedVideoBytes, sim::kWorkstationCardBytes);  // 24 GiB, no 32-bit wrap
  EXPECT_EQ(card.dedicatedSystemBytes, 0u);
  EXPECT_EQ(card.sharedSystemBytes, 16ull << 30);
  EXPECT_EQ(card.luid, 0xC3A1u);
  ASSERT_TRUE(card.driverVersion.HasValue());
  EXPECT_EQ(inventory::DriverVersionText(*card.driverVersion), "31.0.15.3699");
  ASSERT_TRUE(card.outputs.HasValue());
  ASSERT_EQ(card.outputs->size(), 2u);
  const inventory::GpuOutput& second = (*card.outputs)[1];
  EXPECT_EQ(second.deviceName, u"\\\\.\\DISPLAY2");
  EXPECT_EQ(std::vector<int>({second.left, second.top, second.right, second.bottom}),
            std::vector<int>({2560, 0, 4480, 1080}));
  EXPECT_TRUE(second.attachedToDesktop);
  ASSERT_TRUE(card.driverKey.HasValue());
  EXPECT_EQ(card.driverKey->subkey, u"0000");
  EXPECT_STREQ(card.driverKey->matchedBy, "MatchingDeviceId");
  EXPECT_EQ(*card.driverKey->date, u"3-14-2024");
  EXPECT_EQ(*card.driverKey->version, u"31.0.15.3699");
  EXPECT_EQ(*card.driverKey->provider, u"Simulated Graphics Inc.");

  const Gpu& software = gpus[1];
  EXPECT_EQ(software.index, 1u);
  EXPECT_TRUE(software.software);
  EXPECT_EQ(inventory::DriverVersionText(*software.driverVersion), "10.0.19041.1");
  EXPECT_TRUE(software.outputs->empty());
  EXPECT_EQ(FailureText(software.driverKey.failure), "no driver key of the display class is this adapter's");
}

// The levels cost a device and an instance: without asking, neither DLL is loaded.
TEST_F(GpusTest, LevelsOnlyWhenAsked) {
  std::vector<Gpu> gpus = ReadAll(GpuLevels::Skip);
  ASSERT_EQ(gpus.size(), 2u);
  for (const Gpu& gpu : gpus) {
    EXPECT_EQ(FailureText(gpu.direct3dLevel.failure), inventory::kNotAsked);
    EXPECT_EQ(FailureText(gpu.vulkan.failure), inventory::kNotAsked);
  }
  EXPECT_EQ(machine.Calls(sim::Call::D3D11CreateDevice), 0);
  EXPECT_EQ(machine.Calls(sim::Call::vkCreateInstance), 0);
  EXPECT_EQ(machine.ledger().OpenedTotal(sim::Resource::Library), 1u);  // dxgi alone

  // Each level alone, as the benchmark times them.
  gpus = ReadAll(GpuLevels::Direct3D);
  EXPECT_TRUE(gpus[0].direct3dLevel.HasValue());
  EXPECT_EQ(FailureText(gpus[0].vulkan.failure), inventory::kNotAsked);
  EXPECT_EQ(machine.Calls(sim::Call::vkCreateInstance), 0);
  gpus = ReadAll(GpuLevels::Vulkan);
  EXPECT_EQ(FailureText(gpus[0].direct3dLevel.failure), inventory::kNotAsked);
  EXPECT_TRUE(gpus[0].vulkan.HasValue());
  EXPECT_EQ(machine.Calls(sim::Call::D3D11CreateDevice), 2);

  gpus = ReadAll(GpuLevels::Measure);
  ASSERT_TRUE(gpus[0].direct3dLevel.HasValue()) << FailureText(gpus[0].direct3dLevel.failure);
  EXPECT_EQ(inventory::FeatureLevelText(*gpus[0].direct3dLevel), "12_1");
  ASSERT_TRUE(gpus[0].vulkan.HasValue());
  EXPECT_EQ(gpus[0].vulkan->name, "Simulated Graphics Adapter");
  EXPECT_EQ(inventory::VulkanVersionText(gpus[0].vulkan->apiVersion), "1.3.277");
  EXPECT_EQ(inventory::VulkanDriverVersionText(gpus[0].vulkan->vendorId, gpus[0].vulkan->driverVersion),
            "551.86.0.0");
  EXPECT_STREQ(gpus[0].vulkan->matchedBy, "LUID");
  EXPECT_EQ(FailureText(gpus[1].vulkan.failure), "no Vulkan device is this adapter's");
  EXPECT_EQ(machine.gpus().requestedApiVersion, QorVkApiVersion(1, 1));
}

TEST_F(GpusTest, NamesThatFillTheirRecordsAreReadToTheirEnd) {
  machine.gpus().adapters[0].description = std::u16string(130, u'N');
  machine.gpus().adapters[0].outputs[0].deviceName = std::u16string(40, u'D');
  std::vector<Gpu> gpus = ReadAll();
  EXPECT_EQ(gpus[0].name, std::u16string(128, u'N'));
  EXPECT_EQ((*gpus[0].outputs)[0].deviceName, std::u16string(32, u'D'));
}

TEST_F(GpusTest, DriverVersionThroughEitherInterfaceOrNone) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> umd;
    bool throughD3D10Only;
    std::string expected;
  } cases[] = {
      {"IDXGIDevice", 0x001F000F0E730000ull, false, "31.15.3699.0"},
      {"ID3D10Device alone", 0xFFFF000100020003ull, true, "65535.1.2.3"},
      {"neither", std::nullopt, false, "missing: CheckInterfaceSupport failed (0x887A0004)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.gpus().adapters[0].umdVersion = c.umd;
    machine.gpus().adapters[0].umdThroughD3D10Only = c.throughD3D10Only;
    EXPECT_EQ(Shown(ReadAll()[0].driverVersion, inventory::DriverVersionText), c.expected);
  }
}

TEST_F(GpusTest, NoAdaptersNoDxgiAndFailuresOfTheWholeList) {
  machine.gpus().adapters.clear();
  EXPECT_TRUE(ReadAll().empty());

  machine.Fail(sim::Call::EnumAdapters1, static_cast<DWORD>(E_OUTOFMEMORY));
  EXPECT_EQ(FailureText(inventory::ReadGpus(GpuLevels::Skip).failure), "EnumAdapters1 failed (0x8007000E)");

  machine.modules().Find(u"dxgi")->loadable = false;
  EXPECT_EQ(FailureText(inventory::ReadGpus(GpuLevels::Skip).failure), "no DXGI on this system (dxgi.dll)");
}

TEST_F(GpusTest, AnOutputThatFailsLeavesTheAdapterWithoutOutputs) {
  machine.Fail(sim::Call::EnumOutputs, static_cast<DWORD>(E_OUTOFMEMORY), 2);
  std::vector<Gpu> gpus = ReadAll();
  EXPECT_EQ(FailureText(gpus[0].outputs.failure), "EnumOutputs failed (0x8007000E)");
  EXPECT_EQ(gpus[0].name, u"Simulated Graphics Adapter");
}

// Which driver key is the card's, as the class key lists them.
TEST_F(GpusTest, DriverKeyByTheMostSpecificMatchingDeviceId) {
  struct Key {
    const char16_t* subkey;
    const char16_t* matching;
  };
  struct Case {
    const char* name;
    std::vector<Key> keys;
    std::string expected;  // the subkey, or why there is none
  } cases[] = {
      {"ids alone", {{u"0000", u"PCI\\VEN_10DE&DEV_2230"}}, "0000"},
      {"subsystem beats ids alone",
       {{u"0000", u"pci\\ven_10de&dev_2230"}, {u"0001", u"pci\\ven_10de&dev_2230&subsys_145910de"}},
       "0001"},
      {"first of equals",
       {{u"0000", u"pci\\ven_10de&dev_2230"}, {u"0001", u"pci\\ven_10de&dev_2230"}},
       "0000"},
      {"another subsystem", {{u"0000", u"pci\\ven_10de&dev_2230&subsys_00000000"}}, "none"},
      {"another revision", {{u"0000", u"pci\\ven_10de&dev_2230&rev_a2"}}, "none"},
      {"revision", {{u"0000", u"pci\\ven_10de&dev_2230&rev_a1"}}, "0000"},
      {"another device", {{u"0000", u"pci\\ven_10de&dev_2231"}}, "none"},
      {"not hex", {{u"0000", u"pci\\ven_10dz&dev_2230"}}, "none"},
      {"too long a number", {{u"0000", u"pci\\ven_0000010de&dev_2230"}}, "none"},
      {"no device id", {{u"0000", u"pci\\ven_10de"}}, "none"},
      {"not a driver key's name", {{u"Properties", u"pci\\ven_10de&dev_2230"}}, "none"},
      {"empty", {{u"0000", u""}}, "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, kDisplayClass);
    for (const Key& key : c.keys) SetDriverValue(key.subkey, u"MatchingDeviceId", key.matching);
    Read<inventory::GpuDriverKey> key = ReadAll()[0].driverKey;
    EXPECT_EQ(key.HasValue() ? Utf8(key->subkey) : "none", c.expected) << FailureText(key.failure);
  }
}

// Wine writes no MatchingDeviceId; its device instance carries the GPU's LUID and names the key.
TEST_F(GpusTest, DriverKeyByTheDeviceInstanceOfTheLuid) {
  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, std::u16string(kDisplayClass) + u"\\0000",
                                 u"MatchingDeviceId");
  const std::u16string pci = u"SYSTEM\\CurrentControlSet\\Enum\\PCI\\";
  const std::u16string property = u"\\Properties\\{60B193CB-5276-4D0F-96FC-F173ABAD3EC6}\\0002";
  auto instance = [&](const char16_t* device, std::uint64_t luid, const char16_t* driver) {
    machine.registry().SetValue(HKEY_LOCAL_MACHINE, pci + device + property, u"", 0xFFFF0009,
                                sim::QwordBytes(luid));
    machine.registry().SetString(HKEY_LOCAL_MACHINE, pci + device, u"Driver", driver);
  };
  instance(u"VEN_0000&DEV_0000&SUBSYS_00000000&REV_00\\00000000", 0xC3B2,
           u"{4D36E968-E325-11CE-BFC1-08002BE10318}\\0001");
  instance(u"VEN_0000&DEV_0001&SUBSYS_00000000&REV_00\\00000000", 0xC3A1,
           u"{4D36E968-E325-11CE-BFC1-08002BE10318}\\0000");
  std::vector<Gpu> gpus = ReadAll();
  ASSERT_TRUE(gpus[0].driverKey.HasValue()) << FailureText(gpus[0].driverKey.failure);
  EXPECT_EQ(gpus[0].driverKey->subkey, u"0000");
  EXPECT_STREQ(gpus[0].driverKey->matchedBy, "GPU LUID");
  EXPECT_EQ(*gpus[0].driverKey->date, u"3-14-2024");
  // The software adapter's instance names a key that is not there.
  EXPECT_EQ(FailureText(gpus[1].driverKey.failure), "RegOpenKeyExW failed (error 2)");
}

TEST_F(GpusTest, DriverKeyValuesAsTheyAre) {
  const std::u16string driver = std::u16string(kDisplayClass) + u"\\0000";
  machine.registry().SetValue(HKEY_LOCAL_MACHINE, driver, u"DriverDate", REG_SZ,
                              sim::Utf16Bytes(u"1-2-2025", false));
  machine.registry().SetDword(HKEY_LOCAL_MACHINE, driver, u"DriverVersion", 31);
  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, driver, u"ProviderName");
  Read<inventory::GpuDriverKey> key = ReadAll()[0].driverKey;
  ASSERT_TRUE(key.HasValue());
  EXPECT_EQ(*key->date, u"1-2-2025");  // unterminated, read to its end
  EXPECT_EQ(FailureText(key->version.failure), "the value is not a text");
  EXPECT_EQ(FailureText(key->provider.failure), "not on this system");

  machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, kDisplayClass);
  EXPECT_EQ(FailureText(ReadAll()[0].driverKey.failure), "not on this system");
}

TEST_F(GpusTest, HighestDirect3DLevel) {
  struct Case {
    const char* name;
    std::optional<D3D_FEATURE_LEVEL> reached;
    bool knowsLevel12;
    std::string expected;
    std::size_t requests;
  } cases[] = {
      {"12_1", D3D_FEATURE_LEVEL_12_1, true, "12_1", 1},
      {"11_0 on a runtime with 12", D3D_FEATURE_LEVEL_11_0, true, "11_0", 1},
      {"11_1 on a runtime without 12", D3D_FEATURE_LEVEL_11_1, false, "11_1", 2},
      {"9_1", D3D_FEATURE_LEVEL_9_1, false, "9_1", 2},
      {"no level at all", std::nullopt, true, "missing: D3D11CreateDevice failed (0x887A0004)", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.gpus().adapters[0].featureLevel = c.reached;
    machine.gpus().knowsLevel12 = c.knowsLevel12;
    machine.gpus().levelRequests.clear();
    EXPECT_EQ(Shown(ReadAll(GpuLevels::Measure)[0].direct3dLevel, inventory::FeatureLevelText), c.expected);
    ASSERT_EQ(machine.gpus().levelRequests.size(), 2 * c.requests);  // both adapters
    EXPECT_EQ(machine.gpus().levelRequests.front().front(), D3D_FEATURE_LEVEL_12_1);
    // A runtime without 12 refuses the array; the retry starts at 11_1.
    if (c.requests == 2) {
      EXPECT_EQ(machine.gpus().levelRequests[1].front(), D3D_FEATURE_LEVEL_11_1);
    }
    EXPECT_EQ(machine.gpus().levelRequests.back().back(), D3D_FEATURE_LEVEL_9_1);
  }

  machine.modules().Remove(u"d3d11");
  EXPECT_EQ(FailureText(ReadAll(GpuLevels::Measure)[0].direct3dLevel.failure),
            "no Direct3D 11 on this system (d3d11.dll)");
}

TEST_F(GpusTest, VulkanDeviceOfEachAdapter) {
  auto vulkanOf = [&](std::size_t adapter) {
    return Shown(ReadAll(GpuLevels::Measure)[adapter].vulkan, [](const inventory::VulkanDevice& device) {
      return device.name + " by " + device.matchedBy;
    });
  };
  // A device of 1.0 gives no LUID: the ids find it.
  machine.gpus().vulkanDevices[0].apiVersion = QorVkApiVersion(1, 0);
  EXPECT_EQ(vulkanOf(0), "Simulated Graphics Adapter by vendor and device id");

  // A 1.0 loader: an instance of 1.0, no LUID.
  machine.gpus().vulkanDevices[0].apiVersion = QorVkApiVersion(1, 3);
  machine.gpus().loaderVersion = QorVkApiVersion(1, 0);
  EXPECT_EQ(vulkanOf(0), "Simulated Graphics Adapter by vendor and device id");
  EXPECT_EQ(machine.gpus().requestedApiVersion, QorVkApiVersion(1, 0));
  machine.gpus().loaderVersion = QorVkApiVersion(1, 3);

  // A LUID is never taken by another adapter of the same ids.
  machine.gpus().adapters[1].vendorId = 0x10DE;
  machine.gpus().adapters[1].deviceId = 0x2230;
  EXPECT_EQ(vulkanOf(1), "missing: no Vulkan device is this adapter's");
  // Two devices of the same ids without LUIDs go one to each adapter, in order.
  sim::VulkanPhysicalDevice twin = machine.gpus().vulkanDevices[0];
  twin.name = "twin";
  machine.gpus().vulkanDevices = {machine.gpus().vulkanDevices[0], twin};
  for (auto& device : machine.gpus().vulkanDevices) device.luid.reset();
  EXPECT_EQ(vulkanOf(1), "twin by vendor and device id");

  machine.gpus().vulkanDevices.clear();
  EXPECT_EQ(vulkanOf(0), "missing: the Vulkan loader finds no driver (VK_ERROR_INCOMPATIBLE_DRIVER)");
  machine.modules().Find(u"vulkan-1")->loadable = false;
  EXPECT_EQ(vulkanOf(0), "missing: no Vulkan loader is installed (vulkan-1.dll)");
}

TEST_F(GpusTest, VulkanDeviceNameThatFillsItsRecord) {
  machine.gpus().vulkanDevices[0].name = std::string(300, 'v');
  const Read<inventory::VulkanDevice> device = ReadAll(GpuLevels::Measure)[0].vulkan;
  ASSERT_TRUE(device.HasValue()) << FailureText(device.failure);
  EXPECT_EQ(device->name, std::string(255, 'v'));
}

TEST_F(GpusTest, VideoMemoryOfSixtyFourBits) {
  struct Case {
    const char* name;
    DWORD type;
    sim::Bytes bytes;
    std::string expected;
  } cases[] = {
      {"REG_QWORD", REG_QWORD, {0, 0, 0, 0, 6, 0, 0, 0}, "25769803776"},
      {"REG_BINARY", REG_BINARY, {0, 0, 0, 0, 1, 0, 0, 0}, "4294967296"},
      {"four bytes",
       REG_BINARY,
       {0, 0, 0, 0x10},
       "missing: HardwareInformation.qwMemorySize is not 8 bytes of a number"},
      {"a text",
       REG_SZ,
       {'8', 0, 0, 0, 0, 0, 0, 0},
       "missing: HardwareInformation.qwMemorySize is not 8 bytes of a number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    machine.registry().SetValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.qwMemorySize", c.type,
                                c.bytes);
    EXPECT_EQ(
        Shown(inventory::ReadVideoMemoryBytes(), [](std::uint64_t bytes) { return std::to_string(bytes); }),
        c.expected);
  }
  machine.registry().RemoveValue(HKEY_LOCAL_MACHINE, kAdapterKey, u"HardwareInformation.qwMemorySize");
  EXPECT_EQ(FailureText(inventory::ReadVideoMemoryBytes().failure), "not on this system");
  machine.registry().SetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO", u"\\Device\\Video0",
                               u"\\Registry");
  EXPECT_EQ(FailureText(inventory::ReadVideoMemoryBytes().failure),
            "the video device path is not a key of the machine");
  machine.registry().RemoveKey(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO");
  EXPECT_EQ(FailureText(inventory::ReadVideoMemoryBytes().failure), "not on this system");
}

TEST(GpuTexts, VersionsAndLevels) {
  EXPECT_EQ(inventory::DriverVersionText({31, 0, 15, 3699}), "31.0.15.3699");
  struct Level {
    std::uint32_t value;
    const char* text;
  } levels[] = {{0x9100, "9_1"},  {0x9300, "9_3"},    {0xa100, "10_1"},   {0xb100, "11_1"},
                {0xc100, "12_1"}, {0xc2a0, "0xC2A0"}, {0x8000, "0x8000"}, {0x1b000, "0x1B000"}};
  for (const Level& level : levels) EXPECT_EQ(inventory::FeatureLevelText(level.value), level.text);
  EXPECT_EQ(inventory::VulkanVersionText(QorVkApiVersion(1, 3) | 230), "1.3.230");
  EXPECT_EQ(inventory::VulkanDriverVersionText(0x10DE, 551u << 22 | 86u << 14 | 3u << 6 | 1), "551.86.3.1");
  EXPECT_EQ(inventory::VulkanDriverVersionText(0x8086, 101u << 14 | 5074), "101.5074");
  EXPECT_EQ(inventory::VulkanDriverVersionText(0x1002, QorVkApiVersion(2, 0) | 279), "2.0.279");
}

// Each call failing in turn: nothing left open, and every fact either as on the whole machine or
// missing with its reason, never another value.
TEST(GpusSweep, EveryCallFailingInTurn) {
  std::map<std::string, std::string> whole;
  {
    sim::Machine machine;
    sim::AddWorkstationGpus(machine);
    whole = Facts(inventory::ReadGpus(GpuLevels::Measure));
  }
  ASSERT_EQ(whole.size(), 15u);
  SweepEveryCall(sim::AddWorkstationGpus, [&](sim::Machine&) {
    Read<std::vector<Gpu>> gpus = inventory::ReadGpus(GpuLevels::Measure);
    if (!gpus.HasValue()) {
      EXPECT_TRUE(gpus.failure.call != nullptr || gpus.failure.reason != nullptr);
      return;
    }
    for (const auto& [name, text] : Facts(gpus)) {
      SCOPED_TRACE(name);
      ASSERT_EQ(whole.count(name), 1u);
      if (text != whole[name]) {
        EXPECT_EQ(text.rfind("missing: ", 0), 0u) << text;
      }
    }
  });
}

TEST(GpusSweep, VideoMemoryEveryCallFailingInTurn) {
  SweepEveryCall(
      [](sim::Machine& machine) {
        machine.registry().SetString(HKEY_LOCAL_MACHINE, u"HARDWARE\\DEVICEMAP\\VIDEO", u"\\Device\\Video0",
                                     std::u16string(u"\\REGISTRY\\Machine\\") + kAdapterKey);
        sim::AddWorkstationGpus(machine);
      },
      [](sim::Machine&) {
        Read<std::uint64_t> bytes = inventory::ReadVideoMemoryBytes();
        if (bytes.HasValue()) {
          EXPECT_EQ(*bytes, sim::kWorkstationCardBytes);
        }
      });
}

}  // namespace
