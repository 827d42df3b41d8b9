// DXGI's factory, adapters and outputs and Direct3D 11's device creation over the simulated GPUs.
// Every object is a COM object of its own whose references are counted in the ledger; the last
// Release destroys it. The entry points are dxgi's and d3d11's exports, reached through the
// simulated loader.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"

using sim::Call;
using sim::Machine;

const IID IID_IUnknown = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID IID_IDXGIFactory1 = {0x770aae78, 0xf26f, 0x4dba, {0xa8, 0x29, 0x25, 0x3c, 0x83, 0xd1, 0xb3, 0x87}};
const IID IID_IDXGIDevice = {0x54ec77fa, 0x1377, 0x44e6, {0x8c, 0x32, 0x88, 0xfd, 0x5f, 0x44, 0xc8, 0x4c}};
const IID IID_ID3D10Device = {0x9b7e4c0f, 0x342c, 0x4106, {0xa1, 0x9f, 0x4f, 0x27, 0x04, 0xf6, 0x89, 0xf0}};

bool operator==(const GUID& a, const GUID& b) {
  return a.Data1 == b.Data1 && a.Data2 == b.Data2 && a.Data3 == b.Data3 &&
         std::memcmp(a.Data4, b.Data4, sizeof a.Data4) == 0;
}

namespace sim {

std::array<std::uint8_t, 8> LuidBytes(const LUID& luid) {
  std::array<std::uint8_t, 8> bytes{};
  const auto high = static_cast<DWORD>(luid.HighPart);
  for (int at = 0; at < 4; ++at) {
    bytes[at] = static_cast<std::uint8_t>(luid.LowPart >> (8 * at));
    bytes[4 + at] = static_cast<std::uint8_t>(high >> (8 * at));
  }
  return bytes;
}

}  // namespace sim

namespace {

// A COM object of the simulated machine: each reference is one in the ledger.
template <class Interface>
class Object : public Interface {
 public:
  explicit Object(std::string what) : _What(std::move(what)) {
    Machine::Current().ledger().Open(sim::Resource::ComReference, this, _What);
  }
  virtual ~Object() = default;

  HRESULT WINAPI QueryInterface(REFIID, void** object) override {
    if (object != nullptr) *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG WINAPI AddRef() override {
    sim::Answering answering;
    Machine::Current().ledger().Open(sim::Resource::ComReference, this, _What);
    return ++_References;
  }
  ULONG WINAPI Release() override {
    sim::Answering answering;
    Machine::Current().ledger().Close(sim::Resource::ComReference, this);
    if (--_References != 0) return _References;
    delete this;
    return 0;
  }

 private:
  std::string _What;
  ULONG _References = 1;
};

// The machine's adapter of that index, or null when the test took it away meanwhile.
sim::GpuAdapter* AdapterAt(std::size_t index) {
  auto& adapters = Machine::Current().gpus().adapters;
  return index < adapters.size() ? &adapters[index] : nullptr;
}

// Copies a name into a fixed record, NUL-filled after it; one that fills the record is cut to it,
// with no NUL at all, as a faulty driver may leave it.
template <std::size_t N>
void CopyName(const std::u16string& name, WCHAR (&record)[N]) {
  std::size_t units = std::min(name.size(), N);
  std::copy_n(name.begin(), units, record);
  std::fill(record + units, record + N, WCHAR{0});
}

class Output : public Object<IDXGIOutput> {
 public:
  Output(std::size_t adapter, std::size_t output)
      : Object("output " + std::to_string(adapter) + "." + std::to_string(output)),
        _Adapter(adapter),
        _Output(output) {}

  HRESULT WINAPI GetDesc(DXGI_OUTPUT_DESC* desc) override {
    sim::Answering answering;
    DWORD error;
    if (sim::Injected(Call::GetDesc, &error)) return static_cast<HRESULT>(error);
    sim::GpuAdapter* adapter = AdapterAt(_Adapter);
    if (desc == nullptr || adapter == nullptr || _Output >= adapter->outputs.size()) return E_INVALIDARG;
    const sim::GpuOutput& output = adapter->outputs[_Output];
    CopyName(output.deviceName, desc->DeviceName);
    desc->DesktopCoordinates = output.desktop;
    desc->AttachedToDesktop = output.attached ? TRUE : FALSE;
    desc->Rotation = DXGI_MODE_ROTATION_IDENTITY;
    desc->Monitor = nullptr;
    return S_OK;
  }

 private:
  std::size_t _Adapter;
  std::size_t _Output;
};

class Adapter : public Object<IDXGIAdapter1> {
 public:
  explicit Adapter(std::size_t index) : Object("adapter " + std::to_string(index)), _Index(index) {}

  std::size_t Index() const { return _Index; }

  HRESULT WINAPI EnumOutputs(UINT index, IDXGIOutput** output) override {
    sim::Answering answering;
    if (output == nullptr) return E_INVALIDARG;
    *output = nullptr;
    DWORD error;
    if (sim::Injected(Call::EnumOutputs, &error)) return static_cast<HRESULT>(error);
    sim::GpuAdapter* adapter = AdapterAt(_Index);
    if (adapter == nullptr || index >= adapter->outputs.size()) return DXGI_ERROR_NOT_FOUND;
    *output = new Output(_Index, index);
    return S_OK;
  }

  HRESULT WINAPI CheckInterfaceSupport(REFGUID name, LARGE_INTEGER* umdVersion) override {
    sim::Answering answering;
    DWORD error;
    if (sim::Injected(Call::CheckInterfaceSupport, &error)) return static_cast<HRESULT>(error);
    sim::GpuAdapter* adapter = AdapterAt(_Index);
    if (adapter == nullptr || !adapter->umdVersion) return DXGI_ERROR_UNSUPPORTED;
    bool answered = name == IID_ID3D10Device || (name == IID_IDXGIDevice && !adapter->umdThroughD3D10Only);
    if (!answered) return DXGI_ERROR_UNSUPPORTED;
    if (umdVersion != nullptr) umdVersion->QuadPart = static_cast<LONGLONG>(*adapter->umdVersion);
    return S_OK;
  }

  HRESULT WINAPI GetDesc1(DXGI_ADAPTER_DESC1* desc) override {
    sim::Answering answering;
    DWORD error;
    if (sim::Injected(Call::GetDesc1, &error)) return static_cast<HRESULT>(error);
    sim::GpuAdapter* adapter = AdapterAt(_Index);
    if (desc == nullptr || adapter == nullptr) return E_INVALIDARG;
    CopyName(adapter->description, desc->Description);
    desc->VendorId = adapter->vendorId;
    desc->DeviceId = adapter->deviceId;
    desc->SubSysId = adapter->subsystemId;
    desc->Revision = adapter->revision;
    desc->DedicatedVideoMemory = adapter->dedicatedVideoMemory;
    desc->DedicatedSystemMemory = adapter->dedicatedSystemMemory;
    desc->SharedSystemMemory = adapter->sharedSystemMemory;
    desc->AdapterLuid = adapter->luid;
    desc->Flags = adapter->flags;
    return S_OK;
  }

 private:
  std::size_t _Index;
};

class Factory : public Object<IDXGIFactory1> {
 public:
  Factory() : Object("DXGI factory") {}

  HRESULT WINAPI EnumAdapters1(UINT index, IDXGIAdapter1** adapter) override {
    sim::Answering answering;
    if (adapter == nullptr) return E_INVALIDARG;
    *adapter = nullptr;
    DWORD error;
    if (sim::Injected(Call::EnumAdapters1, &error)) return static_cast<HRESULT>(error);
    if (AdapterAt(index) == nullptr) return DXGI_ERROR_NOT_FOUND;
    *adapter = new Adapter(index);
    return S_OK;
  }
};

class Device : public Object<ID3D11Device> {
 public:
  Device() : Object("Direct3D 11 device") {}
};

class DeviceContext : public Object<ID3D11DeviceContext> {
 public:
  DeviceContext() : Object("Direct3D 11 immediate context") {}
};

// What the runtime tries when it is given no array.
constexpr D3D_FEATURE_LEVEL kDefaultLevels[] = {D3D_FEATURE_LEVEL_11_0, D3D_FEATURE_LEVEL_10_1,
                                                D3D_FEATURE_LEVEL_10_0, D3D_FEATURE_LEVEL_9_3,
                                                D3D_FEATURE_LEVEL_9_2,  D3D_FEATURE_LEVEL_9_1};

}  // namespace

HRESULT WINAPI CreateDXGIFactory1(REFIID riid, void** factory) {
  sim::Answering answering;
  if (factory == nullptr) return E_INVALIDARG;
  *factory = nullptr;
  DWORD error;
  if (sim::Injected(Call::CreateDXGIFactory1, &error)) return static_cast<HRESULT>(error);
  if (!(riid == IID_IDXGIFactory1)) return E_NOINTERFACE;
  *factory = static_cast<IDXGIFactory1*>(new Factory());
  return S_OK;
}

// With an adapter the driver type must be unknown; the levels are tried in the order given, and the
// first the adapter reaches is made.
HRESULT WINAPI D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE, UINT,
                                 const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount,
                                 UINT sdkVersion, ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                 ID3D11DeviceContext** immediateContext) {
  sim::Answering answering;
  if (device != nullptr) *device = nullptr;
  if (immediateContext != nullptr) *immediateContext = nullptr;
  DWORD error;
  if (sim::Injected(Call::D3D11CreateDevice, &error)) return static_cast<HRESULT>(error);
  sim::Gpus& gpus = Machine::Current().gpus();
  std::vector<D3D_FEATURE_LEVEL> levels(featureLevels,
                                        featureLevels + (featureLevels ? featureLevelCount : 0));
  if (featureLevels == nullptr) levels.assign(std::begin(kDefaultLevels), std::end(kDefaultLevels));
  gpus.levelRequests.push_back(levels);
  auto* simulated = dynamic_cast<Adapter*>(adapter);
  if (sdkVersion != D3D11_SDK_VERSION || levels.empty() ||
      (adapter != nullptr) != (driverType == D3D_DRIVER_TYPE_UNKNOWN))
    return E_INVALIDARG;
  bool namesLevel12 = std::any_of(levels.begin(), levels.end(),
                                  [](D3D_FEATURE_LEVEL level) { return level >= D3D_FEATURE_LEVEL_12_0; });
  if (namesLevel12 && !gpus.knowsLevel12) return E_INVALIDARG;
  sim::GpuAdapter* target = simulated != nullptr ? AdapterAt(simulated->Index())
                                                 : (gpus.adapters.empty() ? nullptr : &gpus.adapters.front());
  if (target == nullptr || !target->featureLevel) return DXGI_ERROR_UNSUPPORTED;
  auto made = std::find_if(levels.begin(), levels.end(),
                           [&](D3D_FEATURE_LEVEL level) { return level <= *target->featureLevel; });
  if (made == levels.end()) return DXGI_ERROR_UNSUPPORTED;
  if (featureLevel != nullptr) *featureLevel = *made;
  if (device != nullptr) *device = new Device();
  if (immediateContext != nullptr) *immediateContext = new DeviceContext();
  return device == nullptr && immediateContext == nullptr ? S_FALSE : S_OK;
}
