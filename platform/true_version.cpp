#include "platform/true_version.h"

namespace qor {

namespace {
// NTSTATUS is a LONG; 0 is success.
using RtlGetVersionFunction = LONG(NTAPI*)(PRTL_OSVERSIONINFOW);
}  // namespace

const char* ReadTrueVersion(RTL_OSVERSIONINFOW* info, DWORD* error) {
  HMODULE ntdll = GetModuleHandleW(QOR_W("ntdll.dll"));
  if (ntdll == nullptr) {
    *error = GetLastError();
    return "GetModuleHandleW";
  }
  auto query = reinterpret_cast<RtlGetVersionFunction>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (query == nullptr) {
    *error = GetLastError();
    return "GetProcAddress";
  }
  if (LONG status = query(info); status != 0) {
    *error = static_cast<DWORD>(status);
    return "RtlGetVersion";
  }
  return nullptr;
}

}  // namespace qor
