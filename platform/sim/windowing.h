// Window classes, windows and the messages they receive.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/win32/window.h"

namespace sim {

struct WindowClass {
  std::u16string name;
  HINSTANCE instance = nullptr;  // null for the system's own classes
  UINT style = 0;
  WNDPROC procedure = nullptr;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
  HBRUSH background = nullptr;
  const void* handle = nullptr;  // its ledger entry; null for the system's classes
};

struct Window {
  ATOM classAtom = 0;
  std::string name;
  HINSTANCE instance = nullptr;
  DWORD style = 0;
  WNDPROC procedure = nullptr;
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  bool everVisible = false;
  std::u16string text;  // what WM_SETTEXT set
  int pixelFormat = 0;  // 0 until SetPixelFormat on one of its DCs
};

struct PostedMessage {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class Windowing {
 public:
  // The machine starts with the system's "EDIT" class.
  Windowing();

  std::map<ATOM, WindowClass> classes;
  std::map<HWND, Window> windows;
  std::vector<Window> destroyed;      // every window destroyed, as it was at the end
  std::vector<PostedMessage> posted;  // the thread's queue, oldest first
  std::optional<int> quitCode;        // set by PostQuitMessage

  // The class registered under a name for that very instance, else (when systemToo) the
  // system's, as CreateWindowEx looks it up; names compare without case. 0 or null: none.
  ATOM FindClassAtom(std::u16string_view name, HINSTANCE instance, bool systemToo) const;
  const WindowClass* FindClass(std::u16string_view name, HINSTANCE instance, bool systemToo) const;
  Window* Find(HWND window);
  // The first window with this name, or null.
  HWND FindByName(std::string_view name) const;
  ATOM NextAtom() { return ++_LastAtom; }

 private:
  ATOM _LastAtom = 0xC000;
};

// The window procedure of the system's edit control.
LRESULT CALLBACK EditControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace sim
