// DXGI's adapters: each one's description, user-mode driver version, outputs and driver key, and
// when asked the highest Direct3D feature level it makes a device for.
#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

#include "inventory/gpus/driver_key.h"
#include "inventory/gpus/gpus.h"
#include "inventory/gpus/vulkan_devices.h"
#include "platform/direct3d.h"
#include "platform/scoped_com.h"
#include "platform/scoped_library.h"

namespace inventory {

const char* const kNotAsked = "not asked for";

namespace {

using qor::ScopedCom;

template <typename Function>
Function ExportOf(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

Failure HresultFailure(const char* call, HRESULT result) {
  return Failure::Of(call, static_cast<std::uint32_t>(result));
}

// A system DLL that would not load: absent, or failing for another reason.
Failure LoadFailure(const char* absent) {
  DWORD error = GetLastError();
  return error == ERROR_MOD_NOT_FOUND ? Failure::Because(absent) : Failure::Of("LoadLibraryW", error);
}

// A fixed record's text: up to its first NUL, or all of it when it has none.
template <std::size_t N>
std::u16string RecordText(const WCHAR (&units)[N]) {
  const WCHAR* end = std::find(units, units + N, WCHAR{0});
  std::u16string text(static_cast<std::size_t>(end - units), u'\0');
  std::transform(units, end, text.begin(), [](WCHAR unit) { return static_cast<char16_t>(unit); });
  return text;
}

// The user-mode driver's version, as DXGI gives it for the Direct3D 10 device interfaces.
Read<DriverVersion> ReadDriverVersion(IDXGIAdapter1* adapter) {
  LARGE_INTEGER umd{};
  HRESULT result = adapter->CheckInterfaceSupport(IID_IDXGIDevice, &umd);
  if (result == DXGI_ERROR_UNSUPPORTED) result = adapter->CheckInterfaceSupport(IID_ID3D10Device, &umd);
  if (FAILED(result)) return HresultFailure("CheckInterfaceSupport", result);
  const auto bits = static_cast<std::uint64_t>(umd.QuadPart);
  return DriverVersion{static_cast<std::uint16_t>(bits >> 48), static_cast<std::uint16_t>(bits >> 32),
                       static_cast<std::uint16_t>(bits >> 16), static_cast<std::uint16_t>(bits)};
}

Read<std::vector<GpuOutput>> ReadOutputs(IDXGIAdapter1* adapter) {
  std::vector<GpuOutput> outputs;
  for (UINT index = 0;; ++index) {
    ScopedCom<IDXGIOutput> output;
    HRESULT result = adapter->EnumOutputs(index, output.Out());
    if (FAILED(result)) static_cast<void>(output.Take());  // what a failed call left is no reference
    if (result == DXGI_ERROR_NOT_FOUND) return outputs;
    if (FAILED(result)) return HresultFailure("EnumOutputs", result);
    DXGI_OUTPUT_DESC desc{};
    result = output->GetDesc(&desc);
    if (FAILED(result)) return HresultFailure("GetDesc", result);
    const RECT& at = desc.DesktopCoordinates;
    outputs.push_back(GpuOutput{RecordText(desc.DeviceName), at.left, at.top, at.right, at.bottom,
                                desc.AttachedToDesktop != FALSE});
  }
}

Gpu Describe(UINT index, const DXGI_ADAPTER_DESC1& desc) {
  Gpu gpu;
  gpu.index = index;
  gpu.name = RecordText(desc.Description);
  gpu.vendorId = desc.VendorId;
  gpu.deviceId = desc.DeviceId;
  gpu.subsystemId = desc.SubSysId;
  gpu.revision = desc.Revision;
  gpu.software = (desc.Flags & DXGI_ADAPTER_FLAG_SOFTWARE) != 0;
  gpu.dedicatedVideoBytes = desc.DedicatedVideoMemory;
  gpu.dedicatedSystemBytes = desc.DedicatedSystemMemory;
  gpu.sharedSystemBytes = desc.SharedSystemMemory;
  gpu.luid = (static_cast<std::uint64_t>(static_cast<DWORD>(desc.AdapterLuid.HighPart)) << 32) |
             desc.AdapterLuid.LowPart;
  return gpu;
}

// Highest first. A runtime that predates a level refuses any array naming it with E_INVALIDARG
// (Direct3D 12's levels before Windows 10, 11_1 before the 11.1 runtime), so the array is tried
// again from the next older level on.
constexpr D3D_FEATURE_LEVEL kLevels[] = {
    D3D_FEATURE_LEVEL_12_1, D3D_FEATURE_LEVEL_12_0, D3D_FEATURE_LEVEL_11_1,
    D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1, D3D_FEATURE_LEVEL_10_0,
    D3D_FEATURE_LEVEL_9_3,  D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};
constexpr std::size_t kRetriesFrom[] = {0, 2, 3};

// d3d11.dll, loaded once for every adapter.
class Direct3D {
 public:
  Direct3D() : _Library(LoadLibraryW(QOR_W("d3d11.dll"))) {
    if (!_Library.IsValid()) {
      _Failure = LoadFailure("no Direct3D 11 on this system (d3d11.dll)");
      return;
    }
    _Create = ExportOf<decltype(&::D3D11CreateDevice)>(_Library.Get(), "D3D11CreateDevice");
    if (_Create == nullptr) _Failure = Failure::Of("GetProcAddress", GetLastError());
  }

  Read<std::uint32_t> HighestLevel(IDXGIAdapter1* adapter) const {
    if (_Create == nullptr) return _Failure;
    HRESULT result = E_INVALIDARG;
    for (std::size_t first : kRetriesFrom) {
      ScopedCom<ID3D11Device> device;
      D3D_FEATURE_LEVEL level{};
      result = _Create(adapter, D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, kLevels + first,
                       static_cast<UINT>(std::size(kLevels) - first), D3D11_SDK_VERSION, device.Out(), &level,
                       nullptr);
      if (SUCCEEDED(result)) return static_cast<std::uint32_t>(level);
      static_cast<void>(device.Take());
      if (result != E_INVALIDARG) break;
    }
    return HresultFailure("D3D11CreateDevice", result);
  }

 private:
  qor::ScopedLibrary _Library;
  decltype(&::D3D11CreateDevice) _Create = nullptr;
  Failure _Failure;
};

}  // namespace

Read<std::vector<Gpu>> ReadGpus(GpuLevels levels) {
  qor::ScopedLibrary dxgi(LoadLibraryW(QOR_W("dxgi.dll")));
  if (!dxgi.IsValid()) return LoadFailure("no DXGI on this system (dxgi.dll)");
  auto create = ExportOf<decltype(&::CreateDXGIFactory1)>(dxgi.Get(), "CreateDXGIFactory1");
  if (create == nullptr) return Failure::Of("GetProcAddress", GetLastError());
  ScopedCom<IDXGIFactory1> factory;
  HRESULT result = create(IID_IDXGIFactory1, factory.OutAs());
  if (FAILED(result)) {
    static_cast<void>(factory.Take());
    return HresultFailure("CreateDXGIFactory1", result);
  }
  std::optional<Direct3D> direct3d;
  if (levels == GpuLevels::Direct3D || levels == GpuLevels::Measure) direct3d.emplace();

  std::vector<Gpu> gpus;
  for (UINT index = 0;; ++index) {
    ScopedCom<IDXGIAdapter1> adapter;
    result = factory->EnumAdapters1(index, adapter.Out());
    if (FAILED(result)) static_cast<void>(adapter.Take());
    if (result == DXGI_ERROR_NOT_FOUND) break;
    if (FAILED(result)) return HresultFailure("EnumAdapters1", result);
    DXGI_ADAPTER_DESC1 desc{};
    result = adapter->GetDesc1(&desc);
    if (FAILED(result)) return HresultFailure("GetDesc1", result);
    Gpu gpu = Describe(index, desc);
    gpu.driverVersion = ReadDriverVersion(adapter.Get());
    gpu.outputs = ReadOutputs(adapter.Get());
    gpu.driverKey = ReadDriverKey(gpu);
    gpu.direct3dLevel = direct3d ? direct3d->HighestLevel(adapter.Get()) : Failure::Because(kNotAsked);
    gpu.vulkan = Failure::Because(kNotAsked);
    gpus.push_back(std::move(gpu));
  }
  if (levels == GpuLevels::Vulkan || levels == GpuLevels::Measure)
    MatchVulkanDevices(ReadVulkanDevices(), gpus);
  return gpus;
}

}  // namespace inventory
