// EnumDisplayMonitors, GetMonitorInfoW, EnumDisplaySettingsW, GetDpiForMonitor and
// GetDpiForSystem over the simulated monitors.
#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/monitors.h"

using sim::Call;
using sim::Machine;

namespace {
constexpr HRESULT kInvalidArgument = static_cast<HRESULT>(0x80070057u);  // E_INVALIDARG
}  // namespace

BOOL WINAPI EnumDisplayMonitors(HDC, LPCRECT, MONITORENUMPROC callback, LPARAM data) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::EnumDisplayMonitors, &error)) return FALSE;
  if (callback == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A copy: the callback may change the machine.
  const std::vector<sim::SimulatedMonitor> list = Machine::Current().monitors().list;
  for (std::size_t index = 0; index < list.size(); ++index) {
    RECT rect = list[index].rect;
    if (!callback(sim::Monitors::Handle(index), nullptr, &rect, data)) return FALSE;
  }
  return TRUE;
}

BOOL WINAPI GetMonitorInfoW(HMONITOR monitor, LPMONITORINFO info) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetMonitorInfoW, &error)) return FALSE;
  const sim::Monitors& monitors = Machine::Current().monitors();
  const int index = monitors.Index(monitor);
  if (index < 0 || info == nullptr ||
      (info->cbSize != sizeof(MONITORINFO) && info->cbSize != sizeof(MONITORINFOEXW))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const sim::SimulatedMonitor& found = monitors.list[static_cast<std::size_t>(index)];
  info->rcMonitor = found.rect;
  info->rcWork = found.rect;
  info->dwFlags = found.primary ? MONITORINFOF_PRIMARY : 0;
  if (info->cbSize == sizeof(MONITORINFOEXW)) {
    auto* extended = static_cast<MONITORINFOEXW*>(info);
    std::memset(extended->szDevice, 0, sizeof(extended->szDevice));
    // A name that fills the field is left unterminated, as a damaged answer would be.
    std::memcpy(extended->szDevice, found.device.data(),
                std::min<std::size_t>(found.device.size(), CCHDEVICENAME) * sizeof(WCHAR));
  }
  return TRUE;
}

BOOL WINAPI EnumDisplaySettingsW(LPCWSTR device, DWORD mode, DEVMODEW* settings) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::EnumDisplaySettingsW, &error)) return FALSE;
  if (settings == nullptr || settings->dmSize != sizeof(DEVMODEW) || mode != ENUM_CURRENT_SETTINGS) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  for (const sim::SimulatedMonitor& monitor : Machine::Current().monitors().list) {
    if (device == nullptr || !sim::SameName(device, monitor.device) || !monitor.hasMode) continue;
    settings->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
    settings->dmBitsPerPel = 32;
    settings->dmPelsWidth = static_cast<DWORD>(monitor.rect.right - monitor.rect.left);
    settings->dmPelsHeight = static_cast<DWORD>(monitor.rect.bottom - monitor.rect.top);
    settings->dmDisplayFrequency = monitor.refreshHz;
    return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}

HRESULT WINAPI GetDpiForMonitor(HMONITOR monitor, MONITOR_DPI_TYPE, UINT* dpiX, UINT* dpiY) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDpiForMonitor, &error)) return static_cast<HRESULT>(error);
  const sim::Monitors& monitors = Machine::Current().monitors();
  const int index = monitors.Index(monitor);
  if (index < 0 || dpiX == nullptr || dpiY == nullptr) return kInvalidArgument;
  const bool aware = monitors.threadAwareness == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ||
                     monitors.threadAwareness == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2;
  *dpiX = *dpiY = aware ? monitors.list[static_cast<std::size_t>(index)].dpi : 96;
  return 0;
}

DPI_AWARENESS_CONTEXT WINAPI SetThreadDpiAwarenessContext(DPI_AWARENESS_CONTEXT context) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::SetThreadDpiAwarenessContext, &error)) return nullptr;
  sim::Monitors& monitors = Machine::Current().monitors();
  const bool known = context == DPI_AWARENESS_CONTEXT_UNAWARE ||
                     context == DPI_AWARENESS_CONTEXT_SYSTEM_AWARE ||
                     context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE ||
                     (context == DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2 && monitors.knowsV2);
  if (!known) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return std::exchange(monitors.threadAwareness, context);
}

UINT WINAPI GetDpiForSystem() {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDpiForSystem, &error)) return 0;
  return Machine::Current().monitors().systemDpi;
}
