#include "platform/sim/windowing.h"

#include "platform/sim/text.h"

namespace sim {

Windowing::Windowing() {
  WindowClass edit;
  edit.name = u"EDIT";
  edit.procedure = &EditControlProcedure;
  classes[NextAtom()] = edit;
}

ATOM Windowing::FindClassAtom(std::u16string_view name, HINSTANCE instance, bool systemToo) const {
  ATOM system = 0;
  for (const auto& [atom, entry] : classes) {
    if (!SameName(entry.name, name)) continue;
    if (entry.handle != nullptr && entry.instance == instance) return atom;
    if (entry.handle == nullptr) system = atom;
  }
  return systemToo ? system : 0;
}

const WindowClass* Windowing::FindClass(std::u16string_view name, HINSTANCE instance, bool systemToo) const {
  auto found = classes.find(FindClassAtom(name, instance, systemToo));
  return found == classes.end() ? nullptr : &found->second;
}

Window* Windowing::Find(HWND window) {
  auto found = windows.find(window);
  return found == windows.end() ? nullptr : &found->second;
}

HWND Windowing::FindByName(std::string_view name) const {
  for (const auto& [handle, window] : windows)
    if (window.name == name) return handle;
  return nullptr;
}

// The edit control keeps its text as every window does; what tells it apart is its class.
LRESULT CALLBACK EditControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace sim
