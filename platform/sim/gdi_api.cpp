// GetDC, ReleaseDC and GetDeviceCaps of the simulated screen.
#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/gdi.h"

using sim::Call;
using sim::Machine;

HDC WINAPI GetDC(HWND window) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDC, &error)) return nullptr;
  Machine& machine = Machine::Current();
  if (window != nullptr && machine.windowing().Find(window) == nullptr) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  HDC dc = machine.NewHandle<HDC>();
  machine.display().heldContexts[dc] = window;
  machine.ledger().Open(sim::Resource::DeviceContext, dc,
                        window == nullptr ? "screen" : machine.windowing().Find(window)->name);
  return dc;
}

int WINAPI ReleaseDC(HWND window, HDC dc) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::ReleaseDC, &error)) return 0;
  Machine& machine = Machine::Current();
  auto& held = machine.display().heldContexts;
  auto found = held.find(dc);
  // A DC is released with the window it was taken for, or it stays held.
  if (found == held.end() || found->second != window) return 0;
  held.erase(found);
  machine.ledger().Close(sim::Resource::DeviceContext, dc);
  return 1;
}

int WINAPI GetDeviceCaps(HDC dc, int index) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetDeviceCaps, &error)) return 0;
  Machine& machine = Machine::Current();
  if (machine.display().heldContexts.count(dc) == 0) return 0;
  auto found = machine.display().caps.find(index);
  return found == machine.display().caps.end() ? 0 : found->second;
}
