// GetModuleHandleW, LoadLibraryW, GetProcAddress and FreeLibrary over the simulated loader.
#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/system.h"

using sim::Call;
using sim::Machine;

HMODULE WINAPI GetModuleHandleW(LPCWSTR name) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetModuleHandleW, &error)) return nullptr;
  sim::Modules& modules = Machine::Current().modules();
  sim::Module* module = modules.Find(name == nullptr ? sim::Modules::kProgram : name);
  if (module == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  return modules.Handle(*module);
}

HMODULE WINAPI LoadLibraryW(LPCWSTR name) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::LoadLibraryW, &error) || name == nullptr) return nullptr;
  Machine& machine = Machine::Current();
  sim::Module* module = machine.modules().Find(name);
  if (module == nullptr || !module->loadable) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  HMODULE handle = machine.modules().Handle(*module);
  machine.ledger().Open(sim::Resource::Library, handle, sim::Narrow(module->name));
  return handle;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::FreeLibrary, &error)) return FALSE;
  if (!Machine::Current().ledger().Close(sim::Resource::Library, module)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}

FARPROC WINAPI GetProcAddress(HMODULE handle, LPCSTR name) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetProcAddress, &error)) return nullptr;
  sim::Module* module = Machine::Current().modules().FromHandle(handle);
  if (module == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto found = module->exports.find(name == nullptr ? "" : name);
  if (found == module->exports.end()) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return found->second;
}
