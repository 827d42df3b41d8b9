#include "platform/sim/modules.h"

#include "platform/sim/gpus.h"
#include "platform/sim/text.h"
#include "platform/sim/win32/firmware.h"
#include "platform/sim/win32/monitors.h"
#include "platform/sim/win32/network.h"
#include "platform/sim/win32/opengl.h"
#include "platform/sim/win32/system.h"
#include "platform/sim/win32/tbs.h"

namespace sim {

namespace {
template <typename Function>
FARPROC Export(Function* function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}
}  // namespace

Modules::Modules() {
  Add(kProgram);
  // Inventory: firmware, TPM. GetFirmwareType as from Windows 8 on; the TPM base services are
  // there to load only once a test or the workstation says so.
  Add(u"kernel32").exports["GetFirmwareType"] = Export(&GetFirmwareType);
  Module& tbs = Add(u"tbs");
  tbs.exports["Tbsi_GetDeviceInfo"] = Export(&Tbsi_GetDeviceInfo);
  tbs.loadable = false;
  Add(u"ntdll").exports["RtlGetVersion"] = Export(&RtlGetVersion);
  Add(u"opengl32").exports = {{"wglCreateContext", Export(&wglCreateContext)},
                              {"wglMakeCurrent", Export(&wglMakeCurrent)},
                              {"wglDeleteContext", Export(&wglDeleteContext)},
                              {"glGetString", Export(&glGetString)},
                              {"glViewport", Export(&glViewport)}};
  Add(u"netapi32").exports["Netbios"] = Export(&Netbios);
  // The DPI of the monitors (inventory).
  Add(u"shcore").exports["GetDpiForMonitor"] = Export(&GetDpiForMonitor);
  Add(u"user32").exports = {{"GetDpiForSystem", Export(&GetDpiForSystem)},
                            {"SetThreadDpiAwarenessContext", Export(&SetThreadDpiAwarenessContext)}};
  // The GPUs family: DXGI and Direct3D 11 as every Windows since 7 has them; the Vulkan loader
  // known but not installed until a test makes it loadable.
  Add(u"dxgi").exports["CreateDXGIFactory1"] = Export(&CreateDXGIFactory1);
  Add(u"d3d11").exports["D3D11CreateDevice"] = Export(&D3D11CreateDevice);
  Module& vulkan = Add(u"vulkan-1");
  vulkan.exports["vkGetInstanceProcAddr"] = Export(&vkGetInstanceProcAddr);
  vulkan.exports["vkDestroyInstance"] = Export(&vkDestroyInstance);
  vulkan.loadable = false;
}

std::u16string Modules::Key(std::u16string_view name) {
  std::u16string key = Lower(name);
  if (key.size() > 4 && key.compare(key.size() - 4, 4, u".dll") == 0) key.resize(key.size() - 4);
  return key;
}

Module& Modules::Add(std::u16string_view name) {
  Module& module = _Modules[Key(name)];
  module.name = std::u16string(name);
  return module;
}

void Modules::Remove(std::u16string_view name) { _Modules.erase(Key(name)); }

Module* Modules::Find(std::u16string_view name) {
  auto found = _Modules.find(Key(name));
  return found == _Modules.end() ? nullptr : &found->second;
}

Module* Modules::FromHandle(HMODULE handle) {
  for (auto& entry : _Modules)
    if (Handle(entry.second) == handle) return &entry.second;
  return nullptr;
}

HMODULE Modules::Handle(const Module& module) const {
  return reinterpret_cast<HMODULE>(const_cast<Module*>(&module));
}

}  // namespace sim
