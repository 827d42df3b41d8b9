#include "platform/sim/ledger.h"

namespace sim {

std::optional<Resource> ReleasedBy(Call call) {
  switch (call) {
    case Call::RegCloseKey:
      return Resource::RegistryKey;
    case Call::ReleaseDC:
      return Resource::DeviceContext;
    case Call::DestroyWindow:
      return Resource::Window;
    case Call::wglDeleteContext:
      return Resource::GLContext;
    case Call::CloseHandle:
      return Resource::DeviceHandle;
    case Call::FreeLibrary:
      return Resource::Library;
    case Call::UnregisterClassW:
      return Resource::WindowClass;
    case Call::FindClose:
      return Resource::FindHandle;
    default:
      return std::nullopt;
  }
}

const char* ResourceName(Resource kind) {
  switch (kind) {
    case Resource::RegistryKey:
      return "registry key";
    case Resource::DeviceContext:
      return "device context";
    case Resource::Window:
      return "window";
    case Resource::WindowClass:
      return "window class";
    case Resource::GLContext:
      return "GL context";
    case Resource::DeviceHandle:
      return "device handle";
    case Resource::Library:
      return "library";
    case Resource::Block:
      return "memory block";
    case Resource::EventSource:
      return "event source";
    case Resource::FindHandle:
      return "folder listing";
    // The GPUs family.
    case Resource::ComReference:
      return "COM reference";
    case Resource::VulkanInstance:
      return "Vulkan instance";
  }
  return "resource";
}

void Ledger::Open(Resource kind, const void* handle, std::string what) {
  ++_Total[kind];
  auto found = _Open.find(handle);
  if (found != _Open.end() && found->second.kind == kind) {
    ++found->second.references;
    return;
  }
  _Open[handle] = Entry{kind, std::move(what), 1};
}

bool Ledger::Close(Resource kind, const void* handle) {
  auto found = _Open.find(handle);
  if (found == _Open.end() || found->second.kind != kind) return false;
  _Released.push_back(std::string(ResourceName(kind)) + " '" + found->second.what + "'");
  if (--found->second.references == 0) _Open.erase(found);
  return true;
}

bool Ledger::IsOpen(Resource kind, const void* handle) const {
  auto found = _Open.find(handle);
  return found != _Open.end() && found->second.kind == kind;
}

std::size_t Ledger::OpenCount() const { return _Open.size(); }

std::size_t Ledger::OpenCount(Resource kind) const {
  std::size_t count = 0;
  for (const auto& entry : _Open)
    if (entry.second.kind == kind) ++count;
  return count;
}

std::size_t Ledger::OpenedTotal(Resource kind) const {
  auto found = _Total.find(kind);
  return found == _Total.end() ? 0 : found->second;
}

std::string Ledger::Describe() const {
  std::string text;
  for (const auto& [handle, entry] : _Open) {
    text += ResourceName(entry.kind);
    text += " '" + entry.what + "' x" + std::to_string(entry.references) + "\n";
  }
  return text.empty() ? "nothing open\n" : text;
}

}  // namespace sim
