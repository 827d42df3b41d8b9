#include "inventory/monitors/monitors.h"

#include <new>
#include <optional>

#include "platform/scoped_get_dc.h"
#include "platform/scoped_library.h"

namespace inventory {

namespace {

// A monitor's DPI: its own (shcore's GetDpiForMonitor, from Windows 8.1), else the system's
// (GetDpiForSystem, from Windows 10 1607), else the screen's LOGPIXELSX. The first two are looked
// up at run time, so the program still starts where they are missing.
class DpiReader {
 public:
  DpiReader();
  Read<std::uint32_t> Of(HMONITOR monitor);

 private:
  using ForMonitor = HRESULT(WINAPI*)(HMONITOR, MONITOR_DPI_TYPE, UINT*, UINT*);
  Read<std::uint32_t> System();

  qor::ScopedLibrary _Shcore;
  ForMonitor _ForMonitor = nullptr;
  std::optional<Read<std::uint32_t>> _System;  // asked once, when first needed
};

using ForSystem = UINT(WINAPI*)();
using SetAwareness = DPI_AWARENESS_CONTEXT(WINAPI*)(DPI_AWARENESS_CONTEXT);

template <typename Entry>
Entry Lookup(HMODULE module, const char* name) {
  return module == nullptr ? nullptr
                           : reinterpret_cast<Entry>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

DpiReader::DpiReader() : _Shcore(LoadLibraryW(QOR_W("shcore.dll"))) {
  _ForMonitor = Lookup<ForMonitor>(_Shcore.Get(), "GetDpiForMonitor");
}

Read<std::uint32_t> DpiReader::Of(HMONITOR monitor) {
  UINT x = 0;
  UINT y = 0;
  if (_ForMonitor != nullptr && _ForMonitor(monitor, MDT_EFFECTIVE_DPI, &x, &y) == 0 && x != 0) return x;
  if (!_System) _System = System();
  return *_System;
}

Read<std::uint32_t> DpiReader::System() {
  // user32 is loaded already: the monitors were listed through it.
  if (auto forSystem = Lookup<ForSystem>(GetModuleHandleW(QOR_W("user32.dll")), "GetDpiForSystem")) {
    if (const UINT dpi = forSystem(); dpi != 0) return dpi;
  }
  qor::ScopedGetDC screen = qor::GetScopedDC(nullptr);
  if (!screen.IsValid()) return Failure::Of("GetDC", GetLastError());
  const int dpi = GetDeviceCaps(screen.Get(), LOGPIXELSX);
  if (dpi <= 0) return Failure::Because("the screen reports no DPI");
  return static_cast<std::uint32_t>(dpi);
}

// The scale Windows applies at `dpi`, in percent of 96 DPI, rounded.
std::uint32_t ScalePercent(std::uint32_t dpi) {
  return static_cast<std::uint32_t>((static_cast<std::uint64_t>(dpi) * 100 + 48) / 96);
}

// While it lives, the thread sees each monitor as it is: Windows shows a thread that is not aware
// of each monitor's DPI every monitor at 96 DPI, and places and sizes scaled to match. The
// thread's own awareness comes back after; where the call is missing (before Windows 10 1607),
// the process's stands.
class PerMonitorAwareness {
 public:
  PerMonitorAwareness()
      : _Set(Lookup<SetAwareness>(GetModuleHandleW(QOR_W("user32.dll")), "SetThreadDpiAwarenessContext")) {
    if (_Set == nullptr) return;
    _Previous = _Set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    // 1607 knows only the first form of per-monitor awareness.
    if (_Previous == nullptr) _Previous = _Set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
  }
  ~PerMonitorAwareness() {
    if (_Previous != nullptr) _Set(_Previous);
  }
  PerMonitorAwareness(const PerMonitorAwareness&) = delete;
  PerMonitorAwareness& operator=(const PerMonitorAwareness&) = delete;

 private:
  SetAwareness _Set;
  DPI_AWARENESS_CONTEXT _Previous = nullptr;
};

struct Collected {
  std::vector<HMONITOR> monitors;
  bool outOfMemory = false;
};

// No exception may cross the system's frames: running out of room ends the walk, and is thrown
// again once the system has returned.
BOOL CALLBACK Collect(HMONITOR monitor, HDC, LPRECT, LPARAM context) {
  auto* collected = reinterpret_cast<Collected*>(context);
  try {
    collected->monitors.push_back(monitor);
    return TRUE;
  } catch (const std::bad_alloc&) {
    collected->outOfMemory = true;
    return FALSE;
  }
}

Read<MonitorPlace> Place(HMONITOR monitor) {
  MONITORINFOEXW info{};
  info.cbSize = sizeof(info);
  if (!GetMonitorInfoW(monitor, &info)) return Failure::Of("GetMonitorInfoW", GetLastError());
  std::size_t units = 0;
  while (units < CCHDEVICENAME && info.szDevice[units] != 0) ++units;
  MonitorPlace place;
  place.device.assign(info.szDevice, info.szDevice + units);
  place.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
  place.left = info.rcMonitor.left;
  place.top = info.rcMonitor.top;
  // A rectangle turned inside out has no size.
  place.width =
      info.rcMonitor.right > info.rcMonitor.left
          ? static_cast<std::uint32_t>(static_cast<std::int64_t>(info.rcMonitor.right) - info.rcMonitor.left)
          : 0;
  place.height =
      info.rcMonitor.bottom > info.rcMonitor.top
          ? static_cast<std::uint32_t>(static_cast<std::int64_t>(info.rcMonitor.bottom) - info.rcMonitor.top)
          : 0;
  return place;
}

Read<std::uint32_t> RefreshRate(const Read<MonitorPlace>& place) {
  if (!place.HasValue()) return place.failure;
  const std::u16string device = place->device;  // terminated, for the call
  DEVMODEW mode{};
  mode.dmSize = sizeof(mode);
  if (!EnumDisplaySettingsW(reinterpret_cast<const WCHAR*>(device.c_str()), ENUM_CURRENT_SETTINGS, &mode))
    return Failure::Of("EnumDisplaySettingsW", GetLastError());
  // 0 and 1 stand for the hardware's default rate, which the mode does not name.
  if (mode.dmDisplayFrequency <= 1) return Failure::Because("the hardware's default rate");
  return static_cast<std::uint32_t>(mode.dmDisplayFrequency);
}

}  // namespace

Read<std::vector<Monitor>> ReadMonitors() {
  const PerMonitorAwareness awareness;
  Collected collected;
  const BOOL listed = EnumDisplayMonitors(nullptr, nullptr, Collect, reinterpret_cast<LPARAM>(&collected));
  if (collected.outOfMemory) throw std::bad_alloc();
  if (!listed) return Failure::Of("EnumDisplayMonitors", GetLastError());
  DpiReader dpi;
  std::vector<Monitor> monitors;
  monitors.reserve(collected.monitors.size());
  for (HMONITOR handle : collected.monitors) {
    Monitor monitor;
    monitor.place = Place(handle);
    monitor.refreshHz = RefreshRate(monitor.place);
    monitor.dpi = dpi.Of(handle);
    monitor.scalePercent =
        monitor.dpi.HasValue() ? Read<std::uint32_t>(ScalePercent(*monitor.dpi)) : monitor.dpi.failure;
    monitors.push_back(std::move(monitor));
  }
  return monitors;
}

}  // namespace inventory
