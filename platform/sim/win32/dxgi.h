// COM as the GPUs family uses it, DXGI's factory, adapters and outputs, and Direct3D 11's device
// creation: our declarations, with the documented names, values and signatures. Each interface
// declares only the methods the code calls, in the order it calls them; the code and the
// simulated machine are compiled against the same declarations.
#pragma once

#include "platform/sim/win32/monitors.h"
#include "platform/sim/win32/types.h"
#include "platform/sim/win32/window.h"

using HRESULT = LONG;
#define SUCCEEDED(hr) (static_cast<HRESULT>(hr) >= 0)
#define FAILED(hr) (static_cast<HRESULT>(hr) < 0)
#define S_OK static_cast<HRESULT>(0)
#define S_FALSE static_cast<HRESULT>(1)
#define E_NOINTERFACE static_cast<HRESULT>(0x80004002)
#define E_POINTER static_cast<HRESULT>(0x80004003)
#define E_OUTOFMEMORY static_cast<HRESULT>(0x8007000E)
#define E_INVALIDARG static_cast<HRESULT>(0x80070057)

struct GUID {
  DWORD Data1;
  WORD Data2;
  WORD Data3;
  BYTE Data4[8];
};
using IID = GUID;
using REFIID = const IID&;
using REFGUID = const GUID&;
bool operator==(const GUID& a, const GUID& b);

struct LUID {
  DWORD LowPart;
  LONG HighPart;
};

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  } u;
  LONGLONG QuadPart;
};

class IUnknown {
 public:
  virtual HRESULT WINAPI QueryInterface(REFIID riid, void** object) = 0;
  virtual ULONG WINAPI AddRef() = 0;
  virtual ULONG WINAPI Release() = 0;

 protected:
  ~IUnknown() = default;
};

// DXGI.
#define DXGI_ERROR_INVALID_CALL static_cast<HRESULT>(0x887A0001)
#define DXGI_ERROR_NOT_FOUND static_cast<HRESULT>(0x887A0002)
#define DXGI_ERROR_UNSUPPORTED static_cast<HRESULT>(0x887A0004)

enum DXGI_ADAPTER_FLAG {
  DXGI_ADAPTER_FLAG_NONE = 0,
  DXGI_ADAPTER_FLAG_REMOTE = 1,
  DXGI_ADAPTER_FLAG_SOFTWARE = 2
};

struct DXGI_ADAPTER_DESC1 {
  WCHAR Description[128];
  UINT VendorId;
  UINT DeviceId;
  UINT SubSysId;
  UINT Revision;
  SIZE_T DedicatedVideoMemory;
  SIZE_T DedicatedSystemMemory;
  SIZE_T SharedSystemMemory;
  LUID AdapterLuid;
  UINT Flags;
};

enum DXGI_MODE_ROTATION {
  DXGI_MODE_ROTATION_UNSPECIFIED = 0,
  DXGI_MODE_ROTATION_IDENTITY = 1,
};

struct DXGI_OUTPUT_DESC {
  WCHAR DeviceName[32];
  RECT DesktopCoordinates;
  BOOL AttachedToDesktop;
  DXGI_MODE_ROTATION Rotation;
  HMONITOR Monitor;
};

class IDXGIObject : public IUnknown {
 protected:
  ~IDXGIObject() = default;
};

class IDXGIOutput : public IDXGIObject {
 public:
  virtual HRESULT WINAPI GetDesc(DXGI_OUTPUT_DESC* desc) = 0;

 protected:
  ~IDXGIOutput() = default;
};

class IDXGIAdapter : public IDXGIObject {
 public:
  virtual HRESULT WINAPI EnumOutputs(UINT output, IDXGIOutput** outputInterface) = 0;
  virtual HRESULT WINAPI CheckInterfaceSupport(REFGUID interfaceName, LARGE_INTEGER* umdVersion) = 0;

 protected:
  ~IDXGIAdapter() = default;
};

class IDXGIAdapter1 : public IDXGIAdapter {
 public:
  virtual HRESULT WINAPI GetDesc1(DXGI_ADAPTER_DESC1* desc) = 0;

 protected:
  ~IDXGIAdapter1() = default;
};

class IDXGIFactory : public IDXGIObject {
 protected:
  ~IDXGIFactory() = default;
};

class IDXGIFactory1 : public IDXGIFactory {
 public:
  virtual HRESULT WINAPI EnumAdapters1(UINT adapter, IDXGIAdapter1** adapterInterface) = 0;

 protected:
  ~IDXGIFactory1() = default;
};

extern const IID IID_IUnknown;
extern const IID IID_IDXGIFactory1;
extern const IID IID_IDXGIDevice;
extern const IID IID_ID3D10Device;

// dxgi.dll: the code reaches it only through GetProcAddress on the loaded library.
HRESULT WINAPI CreateDXGIFactory1(REFIID riid, void** factory);

// Direct3D 11.
enum D3D_DRIVER_TYPE {
  D3D_DRIVER_TYPE_UNKNOWN = 0,
  D3D_DRIVER_TYPE_HARDWARE = 1,
};

enum D3D_FEATURE_LEVEL {
  D3D_FEATURE_LEVEL_9_1 = 0x9100,
  D3D_FEATURE_LEVEL_9_2 = 0x9200,
  D3D_FEATURE_LEVEL_9_3 = 0x9300,
  D3D_FEATURE_LEVEL_10_0 = 0xa000,
  D3D_FEATURE_LEVEL_10_1 = 0xa100,
  D3D_FEATURE_LEVEL_11_0 = 0xb000,
  D3D_FEATURE_LEVEL_11_1 = 0xb100,
  D3D_FEATURE_LEVEL_12_0 = 0xc000,
  D3D_FEATURE_LEVEL_12_1 = 0xc100,
};

#define D3D11_SDK_VERSION 7

class ID3D11Device : public IUnknown {
 protected:
  ~ID3D11Device() = default;
};

class ID3D11DeviceContext : public IUnknown {
 protected:
  ~ID3D11DeviceContext() = default;
};

// d3d11.dll, reached the same way.
HRESULT WINAPI D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE driverType, HMODULE software,
                                 UINT flags, const D3D_FEATURE_LEVEL* featureLevels, UINT featureLevelCount,
                                 UINT sdkVersion, ID3D11Device** device, D3D_FEATURE_LEVEL* featureLevel,
                                 ID3D11DeviceContext** immediateContext);
