// Memory status, system information, computer names, environment, OS versions and language
// settings of the simulated machine.
#include <cstring>

#include "platform/sim/machine.h"
#include "platform/sim/win32/errors.h"
#include "platform/sim/win32/system.h"

using sim::Call;
using sim::Machine;

namespace {
thread_local DWORD t_lastError = 0;

void CopyVersion(const sim::OsVersion& version, OSVERSIONINFOW* info) {
  info->dwMajorVersion = version.major;
  info->dwMinorVersion = version.minor;
  info->dwBuildNumber = version.build;
  info->dwPlatformId = version.platform;
  std::memset(info->szCSDVersion, 0, sizeof(info->szCSDVersion));
  std::size_t units = std::min<std::size_t>(version.servicePack.size(), 127);
  std::memcpy(info->szCSDVersion, version.servicePack.data(), units * sizeof(WCHAR));
}
}  // namespace

DWORD WINAPI GetLastError() { return t_lastError; }

void WINAPI SetLastError(DWORD error) { t_lastError = error; }

BOOL WINAPI GlobalMemoryStatusEx(LPMEMORYSTATUSEX status) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GlobalMemoryStatusEx, &error)) return FALSE;
  if (status == nullptr || status->dwLength != sizeof(MEMORYSTATUSEX)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *status = Machine::Current().system().memory;
  status->dwLength = sizeof(MEMORYSTATUSEX);
  return TRUE;
}

void WINAPI GetSystemInfo(LPSYSTEM_INFO info) {
  sim::Answering answering;
  DWORD error;
  sim::Injected(Call::GetSystemInfo, &error);  // cannot fail; counted only
  *info = Machine::Current().system().info;
}

BOOL WINAPI GetComputerNameExW(COMPUTER_NAME_FORMAT format, LPWSTR buffer, LPDWORD chars) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetComputerNameExW, &error)) return FALSE;
  auto& names = Machine::Current().system().computerNames;
  auto found = names.find(format);
  if (chars == nullptr || found == names.end()) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  const std::u16string& name = found->second;
  if (buffer == nullptr || *chars < name.size() + 1) {
    *chars = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_MORE_DATA);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
  *chars = static_cast<DWORD>(name.size());
  return TRUE;
}

LPWSTR WINAPI GetEnvironmentStringsW() {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetEnvironmentStringsW, &error)) return nullptr;
  std::u16string block;
  for (const auto& entry : Machine::Current().system().environment) {
    block += entry;
    block.push_back(0);
  }
  block.push_back(0);
  auto* copy = new WCHAR[block.size()];
  std::memcpy(copy, block.data(), block.size() * sizeof(WCHAR));
  Machine::Current().ledger().Open(sim::Resource::Block, copy, "environment block");
  return copy;
}

BOOL WINAPI FreeEnvironmentStringsW(LPWSTR block) {
  sim::Answering answering;
  if (!Machine::Current().ledger().Close(sim::Resource::Block, block)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  delete[] block;
  return TRUE;
}

BOOL WINAPI GetVersionExW(LPOSVERSIONINFOW info) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::GetVersionExW, &error)) return FALSE;
  if (info == nullptr || info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW)) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  CopyVersion(Machine::Current().system().reportedVersion, info);
  return TRUE;
}

extern "C" NTSTATUS NTAPI RtlGetVersion(PRTL_OSVERSIONINFOW info) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::RtlGetVersion, &error)) return static_cast<NTSTATUS>(0xC0000001u);
  CopyVersion(Machine::Current().system().trueVersion, info);
  return STATUS_SUCCESS;
}

BOOL WINAPI DisableThreadLibraryCalls(HMODULE) { return TRUE; }

namespace {
// The language settings cannot fail; each call is counted only.
const sim::LanguageSettings& Language(Call call) {
  DWORD error;
  sim::Injected(call, &error);
  return Machine::Current().system().language;
}
}  // namespace

LCID WINAPI GetSystemDefaultLCID() { return Language(Call::GetSystemDefaultLCID).systemLocale; }
LCID WINAPI GetUserDefaultLCID() { return Language(Call::GetUserDefaultLCID).userLocale; }
LCID WINAPI GetThreadLocale() { return Language(Call::GetThreadLocale).threadLocale; }
LANGID WINAPI GetSystemDefaultUILanguage() {
  return Language(Call::GetSystemDefaultUILanguage).systemUILanguage;
}
LANGID WINAPI GetUserDefaultUILanguage() { return Language(Call::GetUserDefaultUILanguage).userUILanguage; }
UINT WINAPI GetACP() { return Language(Call::GetACP).ansiCodePage; }
UINT WINAPI GetOEMCP() { return Language(Call::GetOEMCP).oemCodePage; }

HLOCAL WINAPI LocalAlloc(UINT flags, SIZE_T bytes) {
  sim::Answering answering;
  DWORD error;
  if (sim::Injected(Call::LocalAlloc, &error)) return nullptr;
  void* block =
      (flags & LMEM_ZEROINIT) != 0 ? std::calloc(bytes ? bytes : 1, 1) : std::malloc(bytes ? bytes : 1);
  if (block == nullptr) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Machine::Current().ledger().Open(sim::Resource::Block, block, "local block");
  return block;
}

HLOCAL WINAPI LocalFree(HLOCAL block) {
  sim::Answering answering;
  if (block == nullptr) return nullptr;
  Machine& machine = Machine::Current();
  if (!machine.ledger().Close(sim::Resource::Block, block)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return block;
  }
  machine.files().versionBlocks.erase(block);
  std::free(block);
  return nullptr;
}
