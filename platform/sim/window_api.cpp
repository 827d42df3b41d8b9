// Window classes, windows, messages and painting of the simulated machine.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/window.h"

using sim::Call;
using sim::Machine;

namespace {

std::u16string Text(LPCWSTR text) { return text == nullptr ? std::u16string() : std::u16string(text); }

LRESULT Deliver(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  sim::Window* target = Machine::Current().windowing().Find(window);
  if (target == nullptr) return 0;
  // The map may change while the procedure runs, so only its address is kept.
  WNDPROC procedure = target->procedure;
  return procedure(window, message, wParam, lParam);
}

bool Unknown(HWND window) {
  if (Machine::Current().windowing().Find(window) != nullptr) return false;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return true;
}

}  // namespace

ATOM WINAPI RegisterClassW(const WNDCLASSW* windowClass) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RegisterClassW, &error)) return 0;
  if (windowClass == nullptr || windowClass->lpszClassName == nullptr ||
      windowClass->lpfnWndProc == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Machine& machine = Machine::Current();
  sim::Windowing& windowing = machine.windowing();
  std::u16string name = Text(windowClass->lpszClassName);
  if (windowing.FindClassAtom(name, windowClass->hInstance, false) != 0) {
    SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return 0;
  }
  sim::WindowClass entry;
  entry.name = name;
  entry.instance = windowClass->hInstance;
  entry.style = windowClass->style;
  entry.procedure = windowClass->lpfnWndProc;
  entry.icon = windowClass->hIcon;
  entry.cursor = windowClass->hCursor;
  entry.background = windowClass->hbrBackground;
  entry.handle = machine.NewHandle<const void*>();
  ATOM atom = windowing.NextAtom();
  windowing.classes[atom] = entry;
  machine.ledger().Open(sim::Resource::WindowClass, entry.handle, sim::Narrow(name));
  return atom;
}

BOOL WINAPI UnregisterClassW(LPCWSTR className, HINSTANCE instance) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::UnregisterClassW, &error)) return FALSE;
  Machine& machine = Machine::Current();
  sim::Windowing& windowing = machine.windowing();
  ATOM atom = windowing.FindClassAtom(Text(className), instance, false);
  if (atom == 0) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  for (const auto& entry : windowing.windows) {
    if (entry.second.classAtom == atom) {
      SetLastError(ERROR_CLASS_HAS_WINDOWS);
      return FALSE;
    }
  }
  machine.ledger().Close(sim::Resource::WindowClass, windowing.classes[atom].handle);
  windowing.classes.erase(atom);
  return TRUE;
}

HWND WINAPI CreateWindowExA(DWORD, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                            int height, HWND, HMENU, HINSTANCE instance, LPVOID) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::CreateWindowExA, &error)) return nullptr;
  Machine& machine = Machine::Current();
  sim::Windowing& windowing = machine.windowing();
  ATOM atom = windowing.FindClassAtom(sim::Widen(className == nullptr ? "" : className), instance, true);
  if (atom == 0) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  sim::Window window;
  window.classAtom = atom;
  window.name = windowName == nullptr ? "" : windowName;
  window.instance = instance;
  window.style = style;
  window.procedure = windowing.classes[atom].procedure;
  window.x = x;
  window.y = y;
  window.width = width;
  window.height = height;
  window.visible = window.everVisible = (style & WS_VISIBLE) != 0;
  HWND handle = machine.NewHandle<HWND>();
  windowing.windows[handle] = window;
  machine.ledger().Open(sim::Resource::Window, handle, window.name);
  // Creation sends WM_CREATE; a window that refuses it is destroyed again.
  if (Deliver(handle, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(handle);
    return nullptr;
  }
  Deliver(handle, WM_SIZE, 0, MAKELPARAM(width, height));
  return handle;
}

BOOL WINAPI DestroyWindow(HWND window) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::DestroyWindow, &error)) return FALSE;
  if (Unknown(window)) return FALSE;
  Deliver(window, WM_DESTROY, 0, 0);
  Machine& machine = Machine::Current();
  machine.windowing().destroyed.push_back(*machine.windowing().Find(window));
  machine.windowing().windows.erase(window);
  machine.ledger().Close(sim::Resource::Window, window);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND window) { return Machine::Current().windowing().Find(window) != nullptr; }

// Returns whether the window was visible before.
BOOL WINAPI ShowWindow(HWND window, int command) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::ShowWindow, &error)) return FALSE;
  sim::Window* target = Machine::Current().windowing().Find(window);
  if (target == nullptr) return FALSE;
  BOOL was = target->visible;
  target->visible = command != SW_HIDE;
  target->everVisible = target->everVisible || target->visible;
  return was;
}

LRESULT WINAPI DefWindowProcW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  sim::Answering answering;
  sim::Window* target = Machine::Current().windowing().Find(window);
  if (target == nullptr) return 0;
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SETTEXT:
      target->text = Text(reinterpret_cast<LPCWSTR>(lParam));
      return TRUE;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(target->text.size());
    case WM_GETTEXT: {
      if (wParam == 0 || lParam == 0) return 0;
      std::size_t units = std::min<std::size_t>(target->text.size(), wParam - 1);
      auto* buffer = reinterpret_cast<WCHAR*>(lParam);
      std::memcpy(buffer, target->text.data(), units * sizeof(WCHAR));
      buffer[units] = 0;
      return static_cast<LRESULT>(units);
    }
    default:
      return 0;
  }
}

LRESULT WINAPI SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  sim::Answering answering;
  return Deliver(window, message, wParam, lParam);
}

BOOL WINAPI PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  sim::Answering answering;
  if (window != nullptr && Unknown(window)) return FALSE;
  Machine::Current().windowing().posted.push_back(sim::PostedMessage{window, message, wParam, lParam});
  return TRUE;
}

void WINAPI PostQuitMessage(int exitCode) { Machine::Current().windowing().quitCode = exitCode; }

HDC WINAPI BeginPaint(HWND window, LPPAINTSTRUCT paint) {
  sim::Answering answering;
  if (paint == nullptr || Unknown(window)) return nullptr;
  Machine& machine = Machine::Current();
  HDC dc = machine.NewHandle<HDC>();
  machine.ledger().Open(sim::Resource::DeviceContext, dc, "paint");
  std::memset(paint, 0, sizeof(*paint));
  paint->hdc = dc;
  return dc;
}

BOOL WINAPI EndPaint(HWND, const PAINTSTRUCT* paint) {
  sim::Answering answering;
  return paint != nullptr && Machine::Current().ledger().Close(sim::Resource::DeviceContext, paint->hdc);
}

// The shared system icons and cursors, which are never destroyed.
HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
  sim::Answering answering;
  if (instance != nullptr) return nullptr;
  return reinterpret_cast<HICON>(0x7000u + reinterpret_cast<ULONG_PTR>(name));
}

HCURSOR WINAPI LoadCursorW(HINSTANCE instance, LPCWSTR name) { return LoadIconW(instance, name); }
