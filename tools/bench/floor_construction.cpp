// The calls of QORDumpConfig's construction.
#include <algorithm>
#include <cstring>
#include <string>

#include "floors.h"
#include "platform/scoped_get_dc.h"
#include "platform/scoped_local_block.h"
#include "platform/scoped_reg_key.h"
#include "platform/text.h"

namespace bench {

namespace {

// The kernel prefix "\Registry\Machine\" that stands for HKEY_LOCAL_MACHINE, in bytes.
constexpr DWORD kKernelPrefixBytes = 36;
// The adapter key's last seven characters and the terminator, cut for the driver service key.
constexpr DWORD kAdapterSuffixBytes = 16;
constexpr DWORD kServicePathBytes = 520;

void ReadValue(HKEY key, const WCHAR* name, BYTE* data, DWORD capacity) {
  RegQueryValueExW(key, name, nullptr, nullptr, data, &capacity);
}

void ProbeVideoAdapter() {
  qor::ScopedRegKey deviceMap;
  if (qor::OpenRegKey(deviceMap, HKEY_LOCAL_MACHINE, QOR_W("HARDWARE\\DEVICEMAP\\VIDEO")) != ERROR_SUCCESS)
    return;
  DWORD size = 0;
  if (RegQueryValueExW(deviceMap.Get(), QOR_W("\\Device\\Video0"), nullptr, nullptr, nullptr, &size) !=
      ERROR_SUCCESS)
    return;
  // The module's three working blocks: the value, the adapter key path and the service key path.
  qor::ScopedLocalBlock value = qor::AllocateLocalBlock(size);
  qor::ScopedLocalBlock adapterPath = qor::AllocateLocalBlock(2 * static_cast<SIZE_T>(size));
  qor::ScopedLocalBlock servicePath = qor::AllocateLocalBlock(kServicePathBytes);
  if (RegQueryValueExW(deviceMap.Get(), QOR_W("\\Device\\Video0"), nullptr, nullptr,
                       qor::BlockAs<BYTE>(value), &size) != ERROR_SUCCESS ||
      size < kKernelPrefixBytes + kAdapterSuffixBytes)
    return;

  std::memcpy(qor::BlockAs<BYTE>(adapterPath), qor::BlockAs<BYTE>(value) + kKernelPrefixBytes,
              size - kKernelPrefixBytes);
  qor::ScopedRegKey adapter;
  if (qor::OpenRegKey(adapter, HKEY_LOCAL_MACHINE, qor::BlockAs<WCHAR>(adapterPath)) != ERROR_SUCCESS) return;
  BYTE text[512];
  for (const WCHAR* name : {QOR_W("HardwareInformation.AdapterString"),
                            QOR_W("HardwareInformation.BiosString"), QOR_W("HardwareInformation.ChipType"),
                            QOR_W("HardwareInformation.DacType"), QOR_W("HardwareInformation.MemorySize")})
    ReadValue(adapter.Get(), name, text, sizeof(text));

  std::memcpy(
      qor::BlockAs<BYTE>(servicePath), qor::BlockAs<BYTE>(value) + kKernelPrefixBytes,
      std::min<DWORD>(size - kKernelPrefixBytes - kAdapterSuffixBytes, kServicePathBytes - sizeof(WCHAR)));
  qor::ScopedRegKey service;
  if (qor::OpenRegKey(service, HKEY_LOCAL_MACHINE, qor::BlockAs<WCHAR>(servicePath)) != ERROR_SUCCESS &&
      qor::OpenRegKey(service, HKEY_LOCAL_MACHINE, QOR_W("System\\ControlSet001\\Services\\nv")) !=
          ERROR_SUCCESS)
    return;
  WCHAR imagePath[512];
  DWORD imageBytes = 512;
  if (RegQueryValueExW(service.Get(), QOR_W("ImagePath"), nullptr, nullptr,
                       reinterpret_cast<BYTE*>(imagePath), &imageBytes) != ERROR_SUCCESS)
    return;
  // The driver file is the narrowed path after its first backslash.
  std::string narrowed = qor::LowBytesToFirstZero(imagePath, imageBytes / sizeof(WCHAR), 130);
  std::size_t backslash = narrowed.find('\\');
  if (backslash != std::string::npos) FloorFileVersion(narrowed.c_str() + backslash + 1);
}

}  // namespace

void FloorConstruction() {
  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  GlobalMemoryStatusEx(&memory);

  qor::ScopedGetDC screen = qor::GetScopedDC(nullptr);
  for (int index : {HORZRES, VERTRES, VREFRESH, PLANES, BITSPIXEL, NUMCOLORS, COLORRES})
    GetDeviceCaps(screen.Get(), index);

  qor::ScopedRegKey processor;
  if (qor::OpenRegKey(processor, HKEY_LOCAL_MACHINE,
                      QOR_W("HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0")) == ERROR_SUCCESS) {
    BYTE clock[512];
    ReadValue(processor.Get(), QOR_W("~MHZ"), clock, sizeof(clock));
  }
  ProbeVideoAdapter();
}

}  // namespace bench
