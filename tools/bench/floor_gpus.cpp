// The GPUs family's calls made straight: DXGI's adapters with their descriptions, driver versions
// and outputs, each adapter's driver key, and when asked a Direct3D device on each adapter and one
// Vulkan instance with every physical device's properties.
#include "floors.h"
#include "platform/direct3d.h"
#include "platform/vulkan.h"

namespace bench {

namespace {

const WCHAR kDisplayClass[] =
    QOR_W("SYSTEM\\CurrentControlSet\\Control\\Class\\{4d36e968-e325-11ce-bfc1-08002be10318}");
const WCHAR kPciDevices[] = QOR_W("SYSTEM\\CurrentControlSet\\Enum\\PCI");
const WCHAR kGpuLuidProperty[] = QOR_W("\\Properties\\{60B193CB-5276-4D0F-96FC-F173ABAD3EC6}\\0002");

template <typename Function>
Function Export(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

void ReadValue(HKEY key, const WCHAR* name) {
  BYTE data[512];
  DWORD type = 0, bytes = sizeof data;
  RegQueryValueExW(key, name, nullptr, &type, data, &bytes);
}

// The text of a value into `text`, lower-cased; empty when it cannot be read.
void ReadLowerText(HKEY key, const WCHAR* name, WCHAR (&text)[256]) {
  DWORD type = 0, bytes = sizeof text - sizeof(WCHAR);
  text[0] = 0;
  if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &bytes) != ERROR_SUCCESS)
    return;
  text[bytes / sizeof(WCHAR)] = 0;
  for (WCHAR* unit = text; *unit != 0; ++unit)
    if (*unit >= 'A' && *unit <= 'Z') *unit = static_cast<WCHAR>(*unit - 'A' + 'a');
}

bool Contains(const WCHAR* text, const WCHAR* part) {
  for (; *text != 0; ++text) {
    const WCHAR* a = text;
    const WCHAR* b = part;
    while (*a != 0 && *a == *b) ++a, ++b;
    if (*b == 0) return true;
  }
  return false;
}

// The hardware id's ven_ and dev_ as the adapter's, in the four hex digits the ids are written in.
void IdText(const DXGI_ADAPTER_DESC1& desc, WCHAR (&text)[32]) {
  const WCHAR digits[] = QOR_W("0123456789abcdef");
  const WCHAR pattern[] = QOR_W("ven_0000&dev_0000");
  for (int at = 0; at < 18; ++at) text[at] = pattern[at];
  for (int at = 0; at < 4; ++at) {
    text[4 + at] = digits[(desc.VendorId >> (12 - 4 * at)) & 0xF];
    text[13 + at] = digits[(desc.DeviceId >> (12 - 4 * at)) & 0xF];
  }
}

void ReadDriverValues(HKEY displayClass, const WCHAR* subkey) {
  HKEY driver = nullptr;
  if (RegOpenKeyExW(displayClass, subkey, 0, KEY_READ, &driver) != ERROR_SUCCESS) return;
  ReadValue(driver, QOR_W("DriverDate"));
  ReadValue(driver, QOR_W("DriverVersion"));
  ReadValue(driver, QOR_W("ProviderName"));
  RegCloseKey(driver);
}

// The device instance of the adapter's GPU LUID, and the driver key it names.
void FloorDriverKeyByLuid(HKEY displayClass) {
  HKEY devices = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kPciDevices, 0, KEY_READ, &devices) != ERROR_SUCCESS) return;
  WCHAR device[256];
  for (DWORD d = 0; RegEnumKeyW(devices, d, device, 256) == ERROR_SUCCESS; ++d) {
    HKEY deviceKey = nullptr;
    if (RegOpenKeyExW(devices, device, 0, KEY_READ, &deviceKey) != ERROR_SUCCESS) continue;
    WCHAR instance[256];
    for (DWORD i = 0; RegEnumKeyW(deviceKey, i, instance, 256) == ERROR_SUCCESS; ++i) {
      const WideText path = WideText(device) + QOR_W("\\") + instance + kGpuLuidProperty;
      HKEY property = nullptr;
      if (RegOpenKeyExW(devices, path.c_str(), 0, KEY_READ, &property) != ERROR_SUCCESS) continue;
      ReadValue(property, QOR_W(""));
      RegCloseKey(property);
      HKEY instanceKey = nullptr;
      if (RegOpenKeyExW(deviceKey, instance, 0, KEY_READ, &instanceKey) == ERROR_SUCCESS) {
        WCHAR driver[256];
        ReadLowerText(instanceKey, QOR_W("Driver"), driver);
        RegCloseKey(instanceKey);
        const WCHAR* last = driver;
        for (const WCHAR* unit = driver; *unit != 0; ++unit)
          if (*unit == '\\') last = unit + 1;
        ReadDriverValues(displayClass, last);
      }
      break;
    }
    RegCloseKey(deviceKey);
  }
  RegCloseKey(devices);
}

void FloorDriverKey(const DXGI_ADAPTER_DESC1& desc) {
  HKEY displayClass = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kDisplayClass, 0, KEY_READ, &displayClass) != ERROR_SUCCESS) return;
  WCHAR ids[32];
  IdText(desc, ids);
  WCHAR name[256], matched[256] = {};
  for (DWORD index = 0; RegEnumKeyW(displayClass, index, name, 256) == ERROR_SUCCESS; ++index) {
    HKEY driver = nullptr;
    if (RegOpenKeyExW(displayClass, name, 0, KEY_READ, &driver) != ERROR_SUCCESS) continue;
    WCHAR matching[256];
    ReadLowerText(driver, QOR_W("MatchingDeviceId"), matching);
    RegCloseKey(driver);
    if (matched[0] == 0 && Contains(matching, ids))
      for (int at = 0; at < 256 && (matched[at] = name[at]) != 0; ++at) {
      }
  }
  if (matched[0] != 0)
    ReadDriverValues(displayClass, matched);
  else
    FloorDriverKeyByLuid(displayClass);
  RegCloseKey(displayClass);
}

void FloorVulkan() {
  HMODULE loader = LoadLibraryW(QOR_W("vulkan-1.dll"));
  if (loader == nullptr) return;
  auto commands = Export<PFN_vkGetInstanceProcAddr>(loader, "vkGetInstanceProcAddr");
  auto destroy = Export<PFN_vkDestroyInstance>(loader, "vkDestroyInstance");
  auto create = commands && destroy
                    ? reinterpret_cast<PFN_vkCreateInstance>(commands(nullptr, "vkCreateInstance"))
                    : nullptr;
  auto version =
      commands
          ? reinterpret_cast<PFN_vkEnumerateInstanceVersion>(commands(nullptr, "vkEnumerateInstanceVersion"))
          : nullptr;
  std::uint32_t offered = QorVkApiVersion(1, 0);
  if (version != nullptr) version(&offered);
  VkApplicationInfo application{
      VK_STRUCTURE_TYPE_APPLICATION_INFO,
      nullptr,
      "floor",
      1,
      nullptr,
      0,
      offered >= QorVkApiVersion(1, 1) ? QorVkApiVersion(1, 1) : QorVkApiVersion(1, 0)};
  VkInstanceCreateInfo info{
      VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO, nullptr, 0, &application, 0, nullptr, 0, nullptr};
  VkInstance instance = nullptr;
  if (create != nullptr && create(&info, nullptr, &instance) == VK_SUCCESS) {
    auto enumerate =
        reinterpret_cast<PFN_vkEnumeratePhysicalDevices>(commands(instance, "vkEnumeratePhysicalDevices"));
    auto properties = reinterpret_cast<PFN_vkGetPhysicalDeviceProperties>(
        commands(instance, "vkGetPhysicalDeviceProperties"));
    auto properties2 = reinterpret_cast<PFN_vkGetPhysicalDeviceProperties2>(
        commands(instance, "vkGetPhysicalDeviceProperties2"));
    VkPhysicalDevice devices[16];
    std::uint32_t count = 16;
    if (enumerate != nullptr && properties != nullptr && enumerate(instance, &count, nullptr) == VK_SUCCESS) {
      count = count < 16 ? count : 16;
      enumerate(instance, &count, devices);
      for (std::uint32_t at = 0; at < count; ++at) {
        VkPhysicalDeviceProperties base{};
        properties(devices[at], &base);
        if (properties2 == nullptr || base.apiVersion < QorVkApiVersion(1, 1)) continue;
        VkPhysicalDeviceIDProperties ids{};
        ids.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_ID_PROPERTIES;
        VkPhysicalDeviceProperties2 extended{};
        extended.sType = VK_STRUCTURE_TYPE_PHYSICAL_DEVICE_PROPERTIES_2;
        extended.pNext = &ids;
        properties2(devices[at], &extended);
      }
    }
    destroy(instance, nullptr);
  }
  FreeLibrary(loader);
}

}  // namespace

void FloorGpus(bool direct3d, bool vulkan) {
  HMODULE dxgi = LoadLibraryW(QOR_W("dxgi.dll"));
  if (dxgi == nullptr) return;
  auto create = Export<decltype(&::CreateDXGIFactory1)>(dxgi, "CreateDXGIFactory1");
  HMODULE d3d11 = direct3d ? LoadLibraryW(QOR_W("d3d11.dll")) : nullptr;
  auto createDevice =
      d3d11 != nullptr ? Export<decltype(&::D3D11CreateDevice)>(d3d11, "D3D11CreateDevice") : nullptr;
  IDXGIFactory1* factory = nullptr;
  if (create != nullptr && SUCCEEDED(create(IID_IDXGIFactory1, reinterpret_cast<void**>(&factory)))) {
    IDXGIAdapter1* adapter = nullptr;
    for (UINT index = 0; SUCCEEDED(factory->EnumAdapters1(index, &adapter)); ++index) {
      DXGI_ADAPTER_DESC1 desc{};
      adapter->GetDesc1(&desc);
      LARGE_INTEGER umd{};
      adapter->CheckInterfaceSupport(IID_IDXGIDevice, &umd);
      IDXGIOutput* output = nullptr;
      for (UINT at = 0; SUCCEEDED(adapter->EnumOutputs(at, &output)); ++at) {
        DXGI_OUTPUT_DESC outputDesc{};
        output->GetDesc(&outputDesc);
        output->Release();
      }
      FloorDriverKey(desc);
      if (createDevice != nullptr) {
        const D3D_FEATURE_LEVEL levels[] = {
            D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1,
            D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
            D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
        ID3D11Device* device = nullptr;
        D3D_FEATURE_LEVEL level{};
        if (SUCCEEDED(createDevice(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, levels, 9, D3D11_SDK_VERSION,
                                   &device, &level, nullptr)))
          device->Release();
      }
      adapter->Release();
    }
    factory->Release();
  }
  if (d3d11 != nullptr) FreeLibrary(d3d11);
  FreeLibrary(dxgi);
  if (vulkan) FloorVulkan();
}

}  // namespace bench
